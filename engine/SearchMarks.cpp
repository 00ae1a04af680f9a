/*
 * Builds the nineteen check boxes of a condition's first part once, in a function-local static,
 * and tests whether a keyword is a whole item of a keyword part. Weather boxes write and match
 * their own word, weekday boxes match by their day rather than their mark, and each hour slot
 * writes four hour marks.
 */
#include "engine/SearchMarks.h"

namespace {

MarkBox Weather(const char* word) { return {MarkGroup::kWeather, word, {word}, {word}}; }

MarkBox Weekday(const char* utf8, int day) {
  const wxString mark = wxString::FromUTF8(utf8);
  return {MarkGroup::kWeekday, mark, {mark}, {}, day};
}

// A slot of four hours; the last slot also finds the hour 00, which a record time shows for the
// hour after 23.
MarkBox HourSlot(int first) {
  // The box's mark is its first hour: HourSlot(5) has " 05:" and writes " 05:" through " 08:".
  MarkBox box{MarkGroup::kHour, wxString::Format(" %02d:", first), {}, {}};
  for (int hour = first; hour < first + 4; ++hour) box.written.push_back(wxString::Format(" %02d:", hour));
  box.matched = box.written;
  if (first == 21) box.matched.push_back(" 00:");
  return box;
}

}  // namespace

const std::vector<MarkBox>& MarkBoxes() {
  static const std::vector<MarkBox> boxes = {
      Weather("Sun"),          Weather("Cloud"),        Weather("Rain"),         Weather("Snow"),
      Weather("Bigsnow"),      Weather("Bigrain"),      Weekday(" (日) ", 0),    Weekday(" (月) ", 1),
      Weekday(" (火) ", 2),    Weekday(" (水) ", 3),    Weekday(" (木) ", 4),    Weekday(" (金) ", 5),
      Weekday(" (土) ", 6),    HourSlot(1),             HourSlot(5),             HourSlot(9),
      HourSlot(13),            HourSlot(17),            HourSlot(21)};
  return boxes;
}

bool ChosenAsItem(const wxString& part, const wxString& keyword) {
  if (keyword.empty()) return false;
  // Padding both sides with blanks makes only whole items match: in the part "ab c" the keyword
  // "a" is not chosen, since " ab c " does not hold " a ".
  return (" " + part + " ").Find(" " + keyword + " ") != wxNOT_FOUND;
}
