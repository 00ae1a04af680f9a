#include "exchange/ImportRecords.h"

#include "engine/Config.h"
#include "engine/RecordFormat.h"
#include "exchange/ExchangeFormats.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <map>
#include <set>

namespace {

const char kNativeFormat[] = "Tavimor-Format";
const wxChar kReplacement = 0xFFFD;

// The blank-separated parts of a text; two blanks in a row give an empty part between them.
wxArrayString BlankParts(const wxString& text) { return wxSplit(text, ' ', '\0'); }

// The last part that holds the given text; empty when none does.
wxString LastPartHolding(const wxArrayString& parts, const wxString& needle) {
  wxString found;
  for (const wxString& part : parts)
    if (part.find(needle) != wxString::npos) found = part;
  return found;
}

int Field(const wxString& text, wxChar separator, size_t n) {
  const wxArrayString fields = wxSplit(text, separator, '\0');
  return n < fields.size() ? record::ReadLeadingNumber(fields[n]) : 0;
}

bool HoldsAny(const wxString& text, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (text.find(wxString::FromUTF8(word)) != wxString::npos) return true;
  return false;
}

bool IsListFormat(const wxString& format) { return format.StartsWith("List-"); }

// Lines per record of the "Simple" formats; 0 for the other formats.
int SimpleBlockLines(const wxString& format) {
  if (format == "Simple-1" || format == "Simple-4") return 4;
  if (format == "Simple-2") return 3;
  if (format == "Simple-3") return 5;
  if (format == "Simple-5") return 6;
  return 0;
}

// A record as read: its time is the date text of the file until it is normalised; the image is the
// display picture, the imageorg the original.
struct ParsedRecord : RecordFields {
  ParsedRecord() { position = "L"; }
};

// Cuts a "List-semicolon" / "List-comma" line: four fields, then the diary up to the line's final
// separator, so a diary holding the separator comes back whole.
void ReadListLine(const wxString& line, wxChar separator, ParsedRecord& rec) {
  wxString* fields[] = {&rec.time, &rec.weather, &rec.image, &rec.key};
  size_t start = 0;
  for (wxString* field : fields) {
    const size_t end = line.find(separator, start);
    if (end == wxString::npos) {
      *field = line.Mid(start);
      return;
    }
    *field = line.Mid(start, end - start);
    start = end + 1;
  }
  rec.diary = line.Mid(start);
  if (rec.diary.EndsWith(wxString(separator))) rec.diary.RemoveLast();
}

// The lines of the input file with one empty line after them: the reader gives no element after a
// final line break, and the layouts count one. (Not copied: the file may be large.)
class InputLines {
 public:
  explicit InputLines(const wxArrayString& fileLines) : m_file(fileLines) {}
  size_t size() const { return m_file.size() + 1; }
  const wxString& operator[](size_t i) const { return i < m_file.size() ? m_file[i] : m_after; }

 private:
  const wxArrayString& m_file;
  const wxString m_after;
};

enum class Take { Taken, Passed, Failed };

// Takes the record that starts at `at` by the format's layout and moves `at` past it.
Take TakeRecord(Index& index, const InputLines& lines, const wxString& format, size_t& at, ParsedRecord& rec) {
  const size_t count = lines.size();
  if (IsListFormat(format) && lines[at].empty()) {
    ++at;
    return Take::Passed;
  }
  if (const int n = SimpleBlockLines(format)) {
    if (at + n >= count) return Take::Failed;
    const bool splitFirst = format == "Simple-2" || format == "Simple-4";
    size_t line = at;
    if (splitFirst) {
      SplitDateWeather(lines[line++], rec.time, rec.weather);
    } else {
      rec.time = lines[line++];
      rec.weather = lines[line++];
    }
    if (format == "Simple-5") {
      rec.image = lines[line++];
      rec.key = lines[line++];
    }
    rec.diary = lines[line++];
    if (format == "Simple-3" || format == "Simple-4") rec.image = lines[line++];
    at += n;
    return Take::Taken;
  }
  if (format == "List-semicolon" || format == "List-comma") {
    ReadListLine(lines[at++], format == "List-semicolon" ? ';' : ',', rec);
    return Take::Taken;
  }
  if (format == "List-equal") {
    if (at + 5 >= count) return Take::Failed;
    for (size_t line = at; line < count; ++line) {
      wxString text = lines[line];
      if (text.Contains("date=")) {
        text.Replace("date=", "");
        rec.time = text;
      } else if (text.Contains("weather=")) {
        text.Replace("weather=", "");
        rec.weather = text;
      } else if (text.Contains("image=")) {
        text.Replace("image=", "");
        rec.image = text;
      } else if (text.Contains("keyword=")) {
        text.Replace("keyword=", "");
        rec.key = text;
      } else if (text.Contains("diary=")) {
        text.Replace("diary=", "");
        rec.diary = text;
        at = line + 1;
        return Take::Taken;
      }
    }
    return Take::Failed;  // no "diary=" before the end of the file
  }
  if (format == kNativeFormat) {
    const wxString& line = lines[at++];
    rec.id = index.GetRecordField(line, "id");
    rec.time = index.GetRecordField(line, "time");
    rec.theme = index.GetRecordField(line, "theme");
    rec.weather = index.GetRecordField(line, "weather");
    rec.diary = index.GetRecordField(line, "diary");
    rec.position = index.GetRecordField(line, "position");
    rec.image = index.GetRecordField(line, "image");
    rec.key = index.GetRecordField(line, "key");
    rec.hyperlink = index.GetRecordField(line, "hyperlink");
    rec.imageorg = index.GetRecordField(line, "imageorg");
    return Take::Taken;
  }
  return Take::Failed;
}

wxString ReportText(wxString text, const wxString& returnText) {
  text.Replace(wxString(record::kItemEnd), " ");
  text.Replace(wxString(record::kLineBreak), returnText);
  return text;
}

// Appends the report of one record; false when its lines do not fall where the format puts them.
bool AnalyseRecord(const ParsedRecord& rec, const ImportOptions& options, wxString& report) {
  const wxString& layout = options.templateText;
  const wxString& ret = options.returnText;
  report << "$date=" << rec.time << "\n";
  if (layout.Contains("$weather")) report << "$weather=" << ReportText(rec.weather, ret) << "\n";
  if (layout.Contains("$image")) report << "$image=" << ReportText(rec.image, ret) << "\n";
  if (layout.Contains("$key") || options.addKeyword) report << "$key=" << ReportText(rec.key, ret) << "\n";
  if (layout.Contains("$link")) report << "$link=" << ReportText(rec.hyperlink, ret) << "\n";
  report << "$diary=" << ReportText(rec.diary, ret) << "\n\n";
  return IsDateText(rec.time) && !IsWeatherText(rec.time) && !IsWeatherText(rec.image);
}

// The records already stored, by month file: "id|time" of each, read once per month in a run.
class StoredRecords {
 public:
  explicit StoredRecords(Index& index) : m_index(index) {}
  bool Holds(const wxString& month, const wxString& key) { return Month(month).count(key) > 0; }
  void Add(const wxString& month, const wxString& key) { Month(month).insert(key); }

 private:
  std::set<wxString>& Month(const wxString& month) {
    auto found = m_months.find(month);
    if (found != m_months.end()) return found->second;
    std::set<wxString>& keys = m_months[month];
    for (const wxString& line : m_index.ReadMonthFile(month))
      keys.insert(m_index.GetRecordField(line, "id") + "|" + m_index.GetRecordField(line, "time"));
    return keys;
  }

  Index& m_index;
  std::map<wxString, std::set<wxString>> m_months;
};

bool PictureStandsInDiary(Index& index, const ParsedRecord& rec) {
  const wxString original = rec.imageorg.empty() ? rec.image : rec.imageorg;
  return wxFileName::FileExists(index.MakeLinkImagePath(rec.id, rec.time, rec.image)) ||
         wxFileName::FileExists(index.MakeOriginalImagePath(rec.id, rec.time, original));
}

void ImportPictures(Index& index, const ImportOptions& options, bool native, ParsedRecord& rec) {
  int limit = native ? -1 : 200;
  if (options.changeImageSetting) {
    limit = options.photoSize;
    if (limit > 200) rec.position = "C";
  }
  const wxString picture = rec.image, original = rec.imageorg;  // the copy may rename the fields
  index.ImportRecordImages(index.m_diaryParentDir, rec.id, rec.time, picture, original, limit,
                           options.imageFolder + index.m_separator, rec.image, rec.imageorg);
  rec.image = index.MakeLinkImagePath(rec.id, rec.time, rec.image).AfterLast(index.m_separatorChar);
  rec.imageorg = index.MakeOriginalImagePath(rec.id, rec.time, rec.imageorg).AfterLast(index.m_separatorChar);
}

// The record lines of a save run, gathered by month file and appended when the run ends: the
// settings read once, the months not yet registered registered in one save, one write per month
// file. The files end byte for byte as appending record by record leaves them (the registry is kept
// sorted). Each write replaces the whole file through a temporary copy, so a month file whose write
// fails keeps what it held.
class MonthAppends {
 public:
  explicit MonthAppends(Index& index) : m_index(index) {}

  // False when the year folder of the month cannot be made.
  bool Add(const wxString& month, const wxString& line) {
    auto found = m_months.find(month);
    if (found == m_months.end()) {
      if (!m_index.MakeYearFolders(m_index.GetYearOf(month))) return false;
      found = m_months.emplace(month, Pending{m_index.GetMonthFilePath(month), wxString(), 0, !IsRegistered(month)}).first;
    }
    found->second.text += line;
    ++found->second.records;
    return true;
  }

  // Registers the new months and appends the gathered lines to their month files; the number of
  // records that were not stored (their month could not be registered or its file written).
  int WriteAll() {
    wxArrayString registrations;
    for (const auto& [month, pending] : m_months)
      if (pending.isNew) registrations.Add("NEW_GEN_DATA_FILE=" + month);
    const bool registered = registrations.empty() || m_index.SaveSettings(registrations);
    int unwritten = 0;
    for (const auto& [month, pending] : m_months)
      if ((pending.isNew && !registered) || !m_index.AppendText(pending.path, pending.text))
        unwritten += pending.records;
    m_months.clear();
    return unwritten;
  }

 private:
  struct Pending {
    wxString path;
    wxString text;
    int records;
    bool isNew;
  };

  // A month counts as registered when a settings line names it, as when a record is saved alone.
  bool IsRegistered(const wxString& month) {
    if (!m_settingsRead) {
      m_settings = m_index.LoadSettings();
      m_settingsRead = true;
    }
    const wxString registration = "GEN_DATA_FILE=" + month;
    for (const wxString& line : m_settings)
      if (line.Find(registration) != wxNOT_FOUND) return true;
    return false;
  }

  Index& m_index;
  std::map<wxString, Pending> m_months;
  wxArrayString m_settings;
  bool m_settingsRead = false;
};

// A picture name from the file is kept only when it is a plain file name.
void DropUnsafePictureNames(ParsedRecord& rec, ImportResult& result) {
  const bool unsafe = (!rec.image.empty() && !Config::IsPlainFileName(rec.image)) ||
                      (!rec.imageorg.empty() && !Config::IsPlainFileName(rec.imageorg));
  if (!unsafe) return;
  rec.image.clear();
  rec.imageorg.clear();
  ++result.unsafePictureNames;
}

}  // namespace

wxArrayString ImportFormatNames() {
  wxArrayString names;
  for (const wxString& name : ExportFormatNames())
    if (name != "HTML" && name != "XML") names.Add(name);
  return names;
}

wxString ImportTemplate(const wxString& formatName) {
  if (ImportFormatNames().Index(formatName) == wxNOT_FOUND) return wxString();
  wxString layout = GetFormatTemplate(formatName);
  if (formatName != kNativeFormat) layout.Replace("$orgimage", "$image");
  return layout;
}

bool ParseImportTime(const wxString& dateText, const wxString& hourText, wxLongLong offsetSeconds,
                     wxDateTime& time) {
  time = wxDateTime::Now();
  const wxArrayString parts = BlankParts(dateText);
  if (parts.size() > 5) return false;
  const wxString datePart = LastPartHolding(parts, "/");
  const wxString timePart = LastPartHolding(parts, ":");
  if (datePart.length() > 10 || timePart.length() > 10) return false;

  const record::YearMonthDay date = record::ReadYearMonthDay(datePart);
  const int year = date.year, month = date.month, day = date.day;
  if (year < 1500 || year > 3000 || month < 1 || month > 12 || day < 1) return false;
  if (day > wxDateTime::GetNumberOfDays(wxDateTime::Month(month - 1), year)) return false;

  int hour = 0, minute = 0, second = 0;
  if (!hourText.empty()) {
    hour = Field(hourText, ':', 0);
    minute = Field(hourText, ':', 1);
  } else {
    hour = Field(timePart, ':', 0);
    minute = Field(timePart, ':', 1);
    second = Field(timePart, ':', 2);
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;

  const wxDateTime moment(wxDateTime::wxDateTime_t(day), wxDateTime::Month(month - 1), year,
                          wxDateTime::wxDateTime_t(hour), wxDateTime::wxDateTime_t(minute),
                          wxDateTime::wxDateTime_t(second));
  if (!moment.IsValid()) return false;
  time = moment + wxTimeSpan::Seconds(offsetSeconds);
  return true;
}

void SplitDateWeather(const wxString& text, wxString& date, wxString& weather) {
  date.clear();
  weather.clear();
  const wxArrayString parts = BlankParts(text);
  if (wxSplit(text, '/', '\0').size() != 3 || parts.size() > 5) return;
  const wxString datePart = LastPartHolding(parts, "/");
  const wxString timePart = LastPartHolding(parts, ":");
  wxString weekdayPart;
  for (const wxString& part : parts)
    if (HoldsAny(part, {"日", "月", "火", "水", "木", "金", "土"})) weekdayPart = part;
  if (datePart.length() > 12 || weekdayPart.length() > 5) return;
  date = datePart + " ";
  if (!weekdayPart.empty()) date << weekdayPart << " ";
  if (!timePart.empty()) date << timePart;
  weather = WeatherWords(text);
}

wxString WeatherWords(const wxString& text) {
  wxString found;
  for (const wxString& part : BlankParts(text))
    if (HoldsAny(part, {"晴", "曇", "雨", "雪", "風"})) found = part;
  return found;
}

wxString MergeKeywords(const wxString& selected, const wxString& keywords) {
  wxArrayString entries;
  for (wxString text : {selected, keywords}) {
    text.Replace(wxString(record::kItemEnd), " ");
    for (const wxString& part : BlankParts(text))
      if (!part.empty()) entries.Add(part);
  }
  wxString merged;
  for (size_t i = 0; i < entries.size(); ++i) {
    bool followed = false;
    for (size_t j = i + 1; j < entries.size() && !followed; ++j) followed = entries[j] == entries[i];
    if (!followed) merged << entries[i] << " ";
  }
  return merged;
}

bool IsDateText(const wxString& text) {
  return wxSplit(text, '/', '\0').size() == 3 || (HoldsAny(text, {"年"}) && HoldsAny(text, {"月"}) && HoldsAny(text, {"日"}));
}

bool IsWeatherText(const wxString& text) { return HoldsAny(text, {"晴れ", "曇り", "雨", "雪"}); }

ImportResult RunImport(Index& index, const wxArrayString& fileLines, const ImportOptions& options,
                       ImportMode mode) {
  ImportResult result;
  for (const wxString& line : fileLines)
    if (line.find(kReplacement) != wxString::npos) ++result.undecodableLines;

  const InputLines lines(fileLines);

  const bool native = options.formatName == kNativeFormat;
  const bool save = mode == ImportMode::Save;
  StoredRecords stored(index);
  MonthAppends appends(index);
  bool failed = false;
  bool first = true;
  int counter = 0;
  wxLongLong offset = 0;
  wxDateTime previous;
  size_t at = 0;
  while (at + 1 < lines.size()) {
    const size_t start = at;
    ParsedRecord rec;
    const Take take = TakeRecord(index, lines, options.formatName, at, rec);
    if (take == Take::Passed) continue;
    ++counter;
    if (!native) rec.id = wxString::Format("%04d", counter);
    if (take == Take::Failed) {
      failed = true;
      result.stopLine = int(start) + 1;
      break;
    }
    if (options.addKeyword) rec.key = MergeKeywords(options.selectedKeywords, rec.key);

    wxDateTime time;
    const bool parsed = ParseImportTime(rec.time, options.hourText, offset, time);
    if (parsed && !first) {
      // The same text parsed again with the new offset: the time moved by the difference.
      const wxLongLong moved = time == previous ? offset + 10 : wxLongLong(0);
      time += wxTimeSpan::Seconds(moved - offset);
      offset = moved;
    }
    if (!parsed) {
      failed = true;
      result.stopLine = int(start) + 1;
      break;
    }
    previous = time;
    rec.time = index.FormatDateTimeWithWeekday(time);
    first = false;

    if (!save) {
      if (!AnalyseRecord(rec, options, result.report)) {
        failed = true;
        result.stopLine = int(start) + 1;
        break;
      }
      continue;
    }

    // The month is only named here: it is registered with the others in one settings save when the
    // gathered records are written, so the facade's GetMonthFileForTime (which registers at once)
    // does not serve.
    const wxString month = record::MonthFileNameOfTime(rec.time);
    const wxString key = rec.id + "|" + rec.time;
    if (stored.Holds(month, key)) {
      ++result.duplicates;
      continue;
    }
    DropUnsafePictureNames(rec, result);
    if (options.importImages) {
      if (PictureStandsInDiary(index, rec)) {
        rec.image.clear();
        rec.imageorg.clear();
        ++result.picturesKept;
      } else {
        ImportPictures(index, options, native, rec);
      }
    }
    if (!native) {
      rec.weather = index.GetWeatherCode(rec.weather);
      for (const char* separator : {" ", ",", ";"}) rec.key.Replace(separator, wxString(record::kItemEnd));
      if (options.returnCheck && !options.returnText.empty())
        rec.diary.Replace(options.returnText, wxString(record::kLineBreak));
    }
    if (!appends.Add(month, index.MakeRecordLine(RecordKeyLines(rec)))) {
      ++result.unwritten;
      continue;
    }
    stored.Add(month, key);
    ++result.stored;
  }
  const int unwritten = appends.WriteAll();
  result.stored -= unwritten;
  result.unwritten += unwritten;
  result.stopped = failed;
  if (result.report.empty()) failed = true;
  if (!save && result.undecodableLines > 0) failed = true;
  result.passed = !failed;
  return result;
}

bool LoadImportFile(Index& index, const wxString& path, const wxString& encoding, wxArrayString& lines,
                    wxString& error) {
  lines.clear();
  error.clear();
  const wxULongLong size = wxFileName::GetSize(path);
  if (size != wxInvalidSize && size.GetValue() > static_cast<unsigned long long>(kImportMaxFileBytes)) {
    error = _("The file is too large to import (more than 64 MiB).");
    return false;
  }
  wxArrayString read = index.ReadLines(path, encoding);
  for (const wxString& line : read) {
    if (line.length() > kImportMaxLineChars) {
      error = _("The file has a line that is too long to import (more than 1 MiB).");
      return false;
    }
  }
  lines.swap(read);
  return true;
}

wxString ImportFileFolder(const wxString& path) {
  const size_t cut = path.find_last_of(wxFileName::GetPathSeparator());
  return cut == wxString::npos ? wxString() : path.Left(cut);
}

wxString ImportImageFolder(const wxString& path) {
  const wxString folder = ImportFileFolder(path);
  wxString rest = path.Mid(folder.length());
  rest.Replace(".", "_");
  return folder + rest + "_file";
}

wxString ImportSkippedMessage(const ImportResult& result) {
  wxString message;
  if (result.stopped && result.stored > 0)
    message << wxString::Format(_("The import stopped at line %d of the file: %d records were stored before it."),
                                result.stopLine, result.stored)
            << "\n";
  if (result.duplicates > 0)
    message << wxString::Format(_("Records already in the diary, skipped: %d"), result.duplicates) << "\n";
  if (result.unsafePictureNames > 0)
    message << wxString::Format(_("Picture names with a folder part, left out: %d"), result.unsafePictureNames)
            << "\n";
  if (result.unwritten > 0)
    message << wxString::Format(_("Records that could not be written to the diary: %d"), result.unwritten) << "\n";
  if (result.picturesKept > 0)
    message << wxString::Format(_("Records whose pictures already stand in the diary, stored without pictures: %d"),
                                result.picturesKept)
            << "\n";
  return message;
}
