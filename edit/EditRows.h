#pragma once
// The record edit frame's logic on plain texts: a record line turned into the ten texts of a grid
// row and back, find and replace in one cell, the order of a sort, and the month files a save
// writes. The frame and the benchmark call these; nothing here touches a window.

#include "engine/Index.h"
#include "engine/WeatherNames.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <memory>
#include <vector>

namespace edit {

// The ten columns of the grid, in their order.
enum Column { kId, kTime, kWeather, kTheme, kDiary, kKeyword, kHyperlink, kPosition, kImage, kImageOrg, kColumnCount };

// The ten texts of one row, indexed by Column.
using RowTexts = std::array<wxString, kColumnCount>;

// A record's stored field values, one per column, as the record line holds them.
RowTexts StoredFields(Index& index, const wxString& recordLine);

// A record as its row shows it: an id holding "ID:" shows the text after the ":" (up to the next
// one), keywords each followed by ",", the weather by its translated label (empty for an unknown code).
RowTexts ShownRow(Index& index, const wxString& recordLine);
// A fingerprint of a row's ten texts: two rows whose fingerprints differ show different texts (a row
// edited since it was filled, where the fingerprint of its filling is kept).
size_t FingerprintOf(const RowTexts& row);
// The ID cell of a record line's row (ShownRow's id). A row whose ID cell is empty holds no
// record: a save leaves it out, so such a line of a month file is lost where its month is rewritten.
wxString ShownId(Index& index, const wxString& recordLine);

// Reads shown rows back into records. A weather label is read by the one rule of labels
// (WeatherNames): the running language's, the other shipped language's and the names earlier
// versions wrote, taken once for the reader, so a grid of a year's rows is read back without a
// catalogue look-up per label and row.
class RowReader {
 public:
  explicit RowReader(Index& index);

  // The stored values of a shown row: every "," of the keywords becomes the item end again and the
  // weather label its code (empty for any other text).
  RowTexts StoredRow(const RowTexts& shown) const;
  // The record line of a shown row.
  wxString RecordOfRow(const RowTexts& shown) const;

 private:
  Index& m_index;
  std::shared_ptr<const WeatherNames> m_weathers;
};

// The key lines of a record with the stored values ("Tavimor_Id=..." ... "Tavimor_Hyperlink=...").
wxArrayString KeyLinesOfRow(const RowTexts& stored);

// The first of `lines` (a month file's) that a grid shows as the row whose record line is `rowLine`
// (RecordOfRow of its ShownRow): the stored line of a row not edited since it was read, as it stands
// (its layout, a weather code no label names); empty when none shows so.
wxString LineShownAs(Index& index, const RowReader& reader, const wxArrayString& lines, const wxString& rowLine);

// ---- find and replace ----

enum class Unit { Text, Keyword };

// Whether a cell of the unit's column holds the search text: the diary text contains it, or (keyword
// unit) a keyword item equals it or ends with it. An empty search text finds nothing.
bool CellHolds(Unit unit, const wxString& cell, const wxString& search);

// Replaces every occurrence in a cell of the unit's column; false when the cell does not hold the
// search text (the cell then stays as it was). In the keyword unit whole items are replaced (an
// empty replacement removes the item), and an item that ends with the search text has that ending
// replaced.
bool ReplaceInCell(Unit unit, wxString& cell, const wxString& search, const wxString& replacement);

// ---- sort ----

// The id sort key of a record: its id without "ID:" read as a number, right-aligned in ten places.
wxString IdSortKey(Index& index, const wxString& recordLine);

// The positions of the records in sorted order. By id the keys compare as texts, records of one key
// following the text order of their positions ("10" before "9"), as the key text "key,position,"
// sorts. By time the records stand in the one time order of the diary (record::TimeOrder: as date
// and time, whatever language wrote the weekday), those of one moment in row order.
std::vector<size_t> SortOrder(Index& index, const wxArrayString& records, bool byId);

// ---- save ----

// One month file and its whole new content: the positions of its records, in their order.
struct MonthWrite {
  wxString name;
  std::vector<size_t> records;
  bool registered = true;  // false: the month file is not in the registry yet
};

struct SavePlan {
  std::vector<MonthWrite> writes;
  // When the save is refused: the position of the first row whose time does not belong to the
  // period shown (-1 when none), and that time.
  int refusedRecord = -1;
  wxString refusedTime;
};

// The month-file name ("yyyymm.txt") of a record's time when the time is a real date; empty otherwise.
wxString MonthFileOfTime(Index& index, const wxString& time);
// Whether a record of this time belongs to the period shown: in month mode (period a month-file name)
// its month file is that one, in year mode (period "yyyy") its month file is one of that year. A
// hand-written "2024/1/5" belongs to "202401.txt" as its month file holds it; a time that is no real
// date belongs to no period.
bool TimeInPeriod(Index& index, const wxString& time, const wxString& period, bool monthMode);

// What a save of the records writes. Month mode (period a month-file name): every record into that
// file. Year mode (period "yyyy"): each record into the file of its month; every month file of
// `periodFiles` (those the load read) is written, emptied when no record is left in it, and a month
// not among them is marked unregistered. Each month's records stand in the time order every month
// file is written in (Index::RecordTimeOrder: records of one moment in row order), whatever the
// grid's order. A record whose time is no date of the period refuses the whole save (no writes).
SavePlan PlanSave(Index& index, const wxArrayString& records, const wxString& period, bool monthMode,
                  const wxArrayString& periodFiles);

// The lines of one planned month file.
wxArrayString LinesOf(const MonthWrite& month, const wxArrayString& records);

// The registered month files that belong to a year: those whose year is exactly that year.
wxArrayString MonthFilesOfYear(Index& index, const wxArrayString& monthFiles, const wxString& year);

}  // namespace edit
