/*
 * Applies the rule that a record entering a year takes an id the year does not hold. Ids are
 * compared by IdKey, and FreeId counts upward until a predicate calls a candidate free. YearIds
 * collects a year's ids from its twelve month files, or from the lines a save is about to write,
 * and keeps sorted lists of picture names; FreeIdOf lists the picture folder on its first call
 * only. PictureIdOfStoredRecord removes the record's own line from its month before it asks
 * whether another record claims the id's picture names.
 */
#include "engine/RecordIds.h"

#include "engine/Config.h"
#include "engine/MonthBytes.h"
#include "engine/RecordFormat.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>

namespace record {

namespace {

// An id of digits alone (no sign, no blank) and its number, when it is small enough to count on.
bool IdNumber(const wxString& id, unsigned long long& number) {
  if (id.empty()) return false;
  number = 0;
  int digits = 0;
  for (wxUniChar c : id) {
    if (c < '0' || c > '9') return false;
    // Leading zeros are not counted, so "0000123" has 3 digits.
    if (number > 0 || c != '0') ++digits;
    // At most 18 counted digits keeps the number below 10^18, so number * 10 + digit cannot
    // overflow 64 bits; a longer id counts as no number.
    if (digits > 18) return false;
    number = number * 10 + (c.GetValue() - '0');
  }
  return true;
}

// The file names (without folder) of a folder; none when it is missing.
wxArrayString FileNamesIn(const wxString& folder) {
  wxArrayString names;
  if (folder.empty() || !wxDirExists(folder)) return names;
  // Silences wxWidgets' logging for the rest of the function, so a folder that cannot be opened
  // gives an empty list without a message.
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return names;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
    names.Add(name);
  return names;
}

// PictureNamesTaken over names in sorted order, found by search: a run that gives many records ids
// asks it for each.
bool SortedPictureNamesTaken(const wxString& date, const wxString& id, const wxArrayString& sortedNames) {
  for (const wxString& prefix : {date + "_" + id + "_org.", date + "_" + id + "_lin."}) {
    // Names starting with the prefix sort right after it, so if any exists it is the first name
    // not less than the prefix.
    const auto found = std::lower_bound(sortedNames.begin(), sortedNames.end(), prefix);
    if (found != sortedNames.end() && found->StartsWith(prefix)) return true;
  }
  return false;
}

}  // namespace

wxString IdKey(const wxString& id) {
  // "0007" gives "7", "000" gives "0", and "ID:7" or "" come back unchanged.
  if (id.empty() || id.find_first_not_of(L"0123456789") != wxString::npos) return id;
  const size_t first = id.find_first_not_of('0');
  return first == wxString::npos ? wxString("0") : id.Mid(first);
}

bool SameId(const wxString& one, const wxString& other) { return IdKey(one) == IdKey(other); }

wxString FreeId(const wxString& id, const std::function<bool(const wxString&)>& taken) {
  // A free id comes back as it stands, digits or not.
  if (!taken(id)) return id;
  unsigned long long number = 0;
  const bool numbered = IdNumber(id, number);
  if (!numbered) number = 1;
  // The width keeps the id's digit count and never truncates: "0002" tries "0003" next, and "99"
  // may become "100". "ID:7" tries "0001", "0002", and so on.
  const int width = numbered ? int(id.length()) : 4;
  wxString candidate;
  // For a numbered id the first candidate is the id's own text again, already taken, so the loop
  // moves past it.
  do candidate = wxString::Format("%0*llu", width, number++);
  while (taken(candidate));
  return candidate;
}

bool PictureNamesTaken(const wxString& date, const wxString& id, const wxArrayString& fileNames) {
  const wxString original = date + "_" + id + "_org.";
  const wxString display = date + "_" + id + "_lin.";
  return std::any_of(fileNames.begin(), fileNames.end(), [&](const wxString& name) {
    return name.StartsWith(original) || name.StartsWith(display);
  });
}

YearIds::YearIds(const wxString& year, const std::map<wxString, wxArrayString>& written, bool namedPictures) {
  const auto config = Config::Current();
  const auto take = [&](const wxString& line) {
    // A line of new content may still end in its line break.
    const wxString record = line.BeforeFirst('\n');
    const wxString id = IdOfRecordLine(record);
    // Lines that give no id add nothing.
    if (id.empty()) return;
    Add(id);
    if (!namedPictures) return;
    for (const char* field : {"image", "imageorg"}) {
      const wxString picture = config->GetRecordField(record, field);
      if (!picture.empty()) m_namedPictures.Add(picture);
    }
  };
  for (int month = 1; month <= 12; ++month) {
    // The month file name is the year and a two-digit month, such as year + "03.txt".
    const wxString name = year + wxString::Format("%02d.txt", month);
    const auto newContent = written.find(name);
    // Lines a save is about to write stand for that month's file, and the file on disk is not
    // read.
    if (newContent != written.end()) {
      for (const wxString& line : newContent->second) take(line);
      continue;
    }
    // Read a line at a time: a month is not held as text whole for its ids.
    if (record::IsMonthFileName(name) && !month_bytes::ForEachText(config->GetMonthFilePath(name), take))
      m_unreadable.Add(config->GetMonthFilePath(name));
  }
  // Sorted so that lower_bound in SortedPictureNamesTaken and binary_search in NamesPicture work.
  m_namedPictures.Sort();
  m_pictureFolder = config->GetImageDirOfYear(year);
}

bool YearIds::Holds(const wxString& id) const { return m_ids.count(IdKey(id)) > 0; }

int YearIds::Count(const wxString& id) const {
  const auto found = m_ids.find(IdKey(id));
  return found == m_ids.end() ? 0 : found->second;
}

void YearIds::Add(const wxString& id) { ++m_ids[IdKey(id)]; }

wxString YearIds::FreeIdOf(const wxString& id, const wxString& time) const {
  // The mutable cache lets const calls list the folder once. Files added after the first call are
  // not seen by this object.
  if (!m_pictureNamesRead) {
    m_pictureNames = FileNamesIn(m_pictureFolder);
    m_pictureNames.Sort();
    m_pictureNamesRead = true;
  }
  const wxString date = PictureDateOfTime(time);
  return FreeId(id, [&](const wxString& candidate) {
    // A candidate is taken when a record holds it, or when its picture names on the date are in
    // the folder or named by a record. Named ones are found only if the constructor read them.
    return Holds(candidate) || SortedPictureNamesTaken(date, candidate, m_pictureNames) ||
           SortedPictureNamesTaken(date, candidate, m_namedPictures);
  });
}

bool YearIds::NamesPictureOf(const wxString& id, const wxString& time) const {
  // Without namedPictures the list is empty, so this gives false.
  return SortedPictureNamesTaken(PictureDateOfTime(time), id, m_namedPictures);
}

bool YearIds::NamesPicture(const wxString& name) const {
  return std::binary_search(m_namedPictures.begin(), m_namedPictures.end(), name);
}

bool KnownByWholeLine(const wxString& line, const std::map<wxString, wxArrayString>& written) {
  const auto config = Config::Current();
  const wxString time = config->GetRecordField(line, "time");
  const YearIds year(time.Left(4), written);
  // The line itself is counted once in its year, so a count above one means another record shares
  // its id.
  return !year.Unreadable().empty() || year.Count(IdOfRecordLine(line.BeforeFirst('\n'))) > 1;
}

wxString PictureIdOfStoredRecord(const wxString& stored) {
  const auto config = Config::Current();
  const wxString id = config->GetRecordField(stored, "id");
  const wxString time = config->GetRecordField(stored, "time");
  const wxString name = MonthFileNameOfTime(time);
  wxArrayString others;
  // Without a month file to read, the year is read from disk as it stands and the id is freed
  // against it.
  if (name.empty() || !config->TryReadMonthFile(name, others)) return YearIds(time.Left(4)).FreeIdOf(id, time);
  bool found = false;
  // Only the first equal line is removed, so a duplicate of it still counts as another record.
  for (size_t i = 0; i < others.size() && !found; ++i) {
    if (!SameLine(others[i], stored)) continue;
    others.RemoveAt(i);
    found = true;
  }
  // The month's remaining lines stand for its file, so this record's own line names no picture
  // against itself.
  const YearIds year(time.Left(4), {{name, others}}, true);
  if (!year.Unreadable().empty()) return year.FreeIdOf(id, time);
  // No other record names a picture under these names, so the id keeps them.
  if (!year.NamesPictureOf(id, time)) return id;
  // A line that names those files may be this record's own as it stood before it changed, unless
  // the year holds its id twice.
  if (!found && year.Count(id) <= 1) return id;
  return year.FreeIdOf(id, time);
}

bool SameLine(const wxString& a, const wxString& b) {
  // One trailing line break on either side is ignored, so a line read back from a file equals the
  // one written.
  const size_t aLength = a.EndsWith("\n") ? a.length() - 1 : a.length();
  const size_t bLength = b.EndsWith("\n") ? b.length() - 1 : b.length();
  return aLength == bLength && a.compare(0, aLength, b, 0, bLength) == 0;
}

}  // namespace record
