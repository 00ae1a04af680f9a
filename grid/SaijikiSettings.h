#pragma once
// The almanac's settings keys besides its frame size (kSaijikiFrameSize of the viewers' settings
// convention). Note the crossing of the two label keys: the "width" key sets the height of the
// column-label row and the "height" key the width of the row-label column.

inline constexpr const char* kSaijikiCellWidthKey = "Saijiki_CellSizeWidth=";    // every year column
inline constexpr const char* kSaijikiCellHeightKey = "Saijiki_CellSizeHeight=";  // every month row
inline constexpr const char* kSaijikiColumnLabelKey = "Saijiki_LabelSizeWidth=";  // column-label row height
inline constexpr const char* kSaijikiRowLabelKey = "Saijiki_LabelSizeHeight=";    // row-label column width
inline constexpr const char* kSaijikiPeriodKey = "Saijiki_APeriodOfYears=";       // number of year columns
inline constexpr const char* kEraListKey = "GEN_WAREKI=";                         // the Japanese eras, newest first
