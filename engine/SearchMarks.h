#pragma once
// The marks of a search condition's first part and the rule that chooses a keyword in a keyword
// part. The dialogs write and read conditions with them and the engine matches by them, so a
// condition means the same wherever it is written or applied.

#include <wx/string.h>

#include <vector>

enum class MarkGroup { kWeather, kWeekday, kHour };

// One check box of the first part: six weathers, seven weekdays (Sunday first), six four-hour slots.
// A weekday box writes the Japanese weekday mark, as conditions have always been stored, but finds
// the records whose date falls on its day: a time text shows its weekday in the language that
// wrote it ("(木)", "(Thu)").
struct MarkBox {
  MarkGroup group;
  wxString mark;                  // the box's first mark: a condition checks the box when it holds it
  std::vector<wxString> written;  // the marks a checked box writes, each then followed by one blank
  std::vector<wxString> matched;  // what the record's field must hold (weather field, or time field)
  int weekday = -1;               // a weekday box's day (0 Sunday .. 6 Saturday), found by the date
};

// The nineteen boxes in the order a condition lists their marks.
const std::vector<MarkBox>& MarkBoxes();

// A keyword is chosen in a keyword part only as a whole blank-separated item of it.
bool ChosenAsItem(const wxString& part, const wxString& keyword);
