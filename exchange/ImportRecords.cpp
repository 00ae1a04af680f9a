#include "exchange/ImportRecords.h"

#include "engine/Config.h"
#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"
#include "engine/WeatherNames.h"
#include "exchange/ExchangeFormats.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const char kNativeFormat[] = "Tavimor-Format";

std::function<void()>& StepHook() {
  static std::function<void()> hook;
  return hook;
}

void RunStepHook() {
  if (StepHook()) StepHook()();
}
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
  // The time the file gave the record when it was placed after a record of the same time; empty
  // when it stands at its own.
  wxString steppedFrom;
};

// Cuts a "List-semicolon" / "List-comma" line: four fields, each one in double quotes where the
// export quoted it (ReadListField), then the diary up to the line's final separator, so a diary
// holding the separator comes back whole. False for a line whose quotes leave its fields unknown.
bool ReadListLine(const wxString& line, wxChar separator, ParsedRecord& rec) {
  wxString* fields[] = {&rec.time, &rec.weather, &rec.image, &rec.key};
  size_t start = 0;
  for (wxString* field : fields) {
    switch (ReadListField(line, start, separator, *field, start)) {
      case ListFieldEnd::Unreadable:
        return false;
      case ListFieldEnd::LineEnd:
        return true;
      case ListFieldEnd::Separator:
        break;
    }
  }
  rec.diary = line.Mid(start);
  if (rec.diary.EndsWith(wxString(separator))) rec.diary.RemoveLast();
  return true;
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

// A "List-equal" line gives a field only when it begins with the field's key; the value is the rest
// of the line, so a diary that holds "date=" or "update=" stays the diary. True for the diary line,
// which ends the record; lines with no key are passed over.
bool TakeKeyedLine(const wxString& line, ParsedRecord& rec) {
  const struct {
    const char* key;
    wxString ParsedRecord::*field;
  } kKeys[] = {{"date=", &ParsedRecord::time},
               {"weather=", &ParsedRecord::weather},
               {"image=", &ParsedRecord::image},
               {"keyword=", &ParsedRecord::key},
               {"diary=", &ParsedRecord::diary}};
  for (const auto& key : kKeys) {
    wxString value;
    if (line.StartsWith(key.key, &value)) {
      rec.*key.field = value;
      return key.field == &ParsedRecord::diary;
    }
  }
  return false;
}

enum class Take { Taken, Passed, Failed, Unreadable };

// Takes the record that starts at `at` by the format's layout and moves `at` past it.
Take TakeRecord(Index& index, const WeatherNames& weathers, const InputLines& lines, const wxString& format,
                size_t& at, ParsedRecord& rec) {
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
      SplitDateWeather(lines[line++], weathers, rec.time, rec.weather);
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
  if (const wxChar separator = ListSeparator(format)) {
    return ReadListLine(lines[at++], separator, rec) ? Take::Taken : Take::Unreadable;
  }
  if (format == "List-equal") {
    if (at + 5 >= count) return Take::Failed;
    for (size_t line = at; line < count; ++line) {
      if (TakeKeyedLine(lines[line], rec)) {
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

// The records of the years a run stores into, read once a year: the diary's and those the run has
// stored. A record is already held when its year holds one of the same time with its diary text,
// or, from a native file, with its id (a text file's ids are the run's own count of its records:
// they name no record). Texts are compared without their line breaks and without the text that
// stands for one: an export leaves line breaks out unless asked, and then writes that text for them.
// Times are compared as moments, read as every reader reads a record time: the weekday between date
// and time is the language's that wrote it ("(Thu)", "(木)") and says nothing of its own. A record is
// known by its id within its year: a record entering the year takes an id the year does not hold
// and whose picture names are free (record::YearIds, as every writer does), so that its pictures,
// named by its date and id, are its own. A year with a month file that could not be read takes no
// record: which ids it holds is unknown.
class HeldRecords {
 public:
  HeldRecords(Index& index, const wxString& lineBreakText, bool idsNameRecords)
      : m_index(index), m_lineBreakText(lineBreakText), m_idsNameRecords(idsNameRecords) {}

  // The month file of the record's year that could not be read; empty when the year was read whole.
  const wxString& UnreadableMonthOf(const wxString& time) { return YearOf(time).unreadable; }

  // Whether the year holds the record at its time or, when given, the diary held it before the run
  // at `alsoAt` (the time the file gave it before a step put it after a record of the same time: two
  // records of one time in one file are two records, but a diary's records of one time come back
  // so from its export).
  bool Holds(const RecordFields& rec, const wxString& alsoAt = wxString()) {
    const Year& year = YearOf(rec.time);
    const size_t text = TextHash(rec.diary);
    const auto heldAt = [&](const Known& known, const Moment& moment) {
      return (m_idsNameRecords && known.idTimes.count({record::IdKey(rec.id), moment}) > 0) ||
             known.timeTexts.count({moment, text}) > 0;
    };
    const Moment moment = MomentOf(rec.time);
    return heldAt(year.diary, moment) || heldAt(year.run, moment) ||
           (!alsoAt.empty() && heldAt(year.diary, MomentOf(alsoAt)));
  }
  // Gives the record of a year read whole the id it takes as it enters the year: its own while that
  // is free, else the first free one counting up from it. The run's records thus keep their order.
  void GiveFreeId(RecordFields& rec) {
    const Year& year = YearOf(rec.time);
    rec.id = year.ids->FreeIdOf(rec.id, rec.time);
  }
  void Add(const RecordFields& rec) {
    Year& year = YearOf(rec.time);
    if (year.ids) year.ids->Add(rec.id);
    Add(year.run, rec);
  }

 private:
  // A time as every comparer of record times takes it: a text that names no moment is known by the
  // text itself.
  using Moment = record::Moment;
  struct Known {
    std::set<std::pair<wxString, Moment>> idTimes;  // IdKey and moment of each record
    std::set<std::pair<Moment, size_t>> timeTexts;  // moment and TextHash of each record
  };
  struct Year {
    wxString unreadable;                   // the first month file that could not be read
    std::unique_ptr<record::YearIds> ids;  // the ids it holds; none while a month is unreadable
    Known diary;                           // the records the diary held before the run
    Known run;                             // those the run has stored
  };

  static Moment MomentOf(const wxString& time) { return record::MomentOfTime(time); }
  // A 64-bit hash of the diary text as compared, so that a run does not hold every text once more:
  // two texts of one and the same time that share it are beyond any diary's chance.
  size_t TextHash(wxString diary) const {
    if (!m_lineBreakText.empty()) diary.Replace(m_lineBreakText, wxEmptyString);
    diary.Replace(wxString(record::kLineBreak), wxEmptyString);
    return std::hash<std::wstring_view>()(std::wstring_view(diary.wx_str(), diary.length()));
  }

  void Add(Known& known, const RecordFields& rec) {
    const Moment moment = MomentOf(rec.time);
    known.idTimes.insert({record::IdKey(rec.id), moment});
    known.timeTexts.insert({moment, TextHash(rec.diary)});
  }

  Year& YearOf(const wxString& time) {
    const wxString name = time.Left(4);
    auto found = m_years.find(name);
    if (found != m_years.end()) return found->second;
    Year& year = m_years[name];
    std::map<wxString, wxArrayString> months;
    for (int month = 1; month <= 12; ++month) {
      const wxString monthName = name + wxString::Format("%02d.txt", month);
      wxArrayString lines;
      if (!m_index.TryReadMonthFile(monthName, lines)) {
        if (year.unreadable.empty()) year.unreadable = m_index.GetMonthFilePath(monthName);
        continue;
      }
      for (const wxString& line : lines) {
        RecordFields stored;
        stored.id = m_index.GetRecordField(line, "id");
        stored.time = m_index.GetRecordField(line, "time");
        stored.diary = m_index.GetRecordField(line, "diary");
        Add(year.diary, stored);
      }
      months[monthName].swap(lines);
    }
    // The ids of the lines just read: the month files are not read again.
    if (year.unreadable.empty()) year.ids = std::make_unique<record::YearIds>(name, months);
    return year;
  }

  Index& m_index;
  const wxString m_lineBreakText;
  const bool m_idsNameRecords;
  std::map<wxString, Year> m_years;
};

// Counts a record whose picture the picture folder does not hold, and names the first of them.
void CountPictureNotFound(const ParsedRecord& rec, const wxString& path, ImportResult& result) {
  if (result.picturesNotFound++ < kMostNamedPictures) result.notFoundPictures.Add(rec.time + ": " + path);
}

// Copies the record's pictures into the diary; the picture fields then name the copies, and are
// empty when nothing was copied (a record without a picture, or whose picture is not in the folder,
// or could not be read, fitted or copied: those are counted, the missing ones named). True when
// copies were made.
bool ImportPictures(Index& index, const ImportOptions& options, bool native, ParsedRecord& rec,
                    ImportResult& result) {
  int limit = native ? -1 : 200;
  if (options.changeImageSetting) {
    limit = options.photoSize;
    rec.position = record::PositionForSize(limit, kImportSizeFix, rec.position);
  }
  const wxString picture = rec.image, original = rec.imageorg;  // the copy may rename the fields
  // Named by the file it came from: the original when there is one, else the display picture.
  const wxString named = original.empty() ? picture : original;
  if (named.empty() || options.imageFolder.empty()) {
    rec.image.clear();
    rec.imageorg.clear();
    // Without a folder there is nowhere to look: never where a path of no folder leads.
    if (!named.empty()) CountPictureNotFound(rec, named, result);
    return false;
  }
  const wxString folder = options.imageFolder + index.m_separator;
  bool leftOut = false;
  if (!index.ImportRecordImages(index.m_diaryParentDir, rec.id, rec.time, picture, original, limit, folder,
                                rec.image, rec.imageorg, &leftOut)) {
    rec.image.clear();
    rec.imageorg.clear();
    if (!leftOut) return false;
    const bool fromOriginal = !original.empty() && wxFileName::FileExists(folder + original);
    const bool found = fromOriginal || (!picture.empty() && wxFileName::FileExists(folder + picture));
    if (!found)
      CountPictureNotFound(rec, folder + named, result);
    else if (result.picturesLeftOut++ == 0)
      result.firstPictureLeftOut = folder + (fromOriginal ? original : picture);
    return false;
  }
  if (!rec.image.empty())
    rec.image = index.MakeLinkImagePath(rec.id, rec.time, rec.image).AfterLast(index.m_separatorChar);
  if (!rec.imageorg.empty())
    rec.imageorg = index.MakeOriginalImagePath(rec.id, rec.time, rec.imageorg).AfterLast(index.m_separatorChar);
  return true;
}

// The record lines of a save run, gathered by month file and added when the run ends: the settings
// read once, the months not yet registered registered in one save (the registry is kept sorted),
// then each month file written once, whole, with its records and the gathered ones in time order,
// through the record store's one writer of months. Each write replaces the whole file through a
// temporary copy, so a month file whose write fails, or is cut off, keeps what it held: a month
// never stands with the records added but not yet in their places.
class MonthAppends {
 public:
  explicit MonthAppends(Index& index) : m_index(index) {}

  // Gathers the line of a record for its month. False when the year folder of the month cannot be
  // made.
  bool Add(const wxString& month, const wxString& line) {
    auto found = m_months.find(month);
    if (found == m_months.end()) {
      if (!m_index.MakeYearFolders(m_index.GetYearOf(month))) return false;
      found = m_months.emplace(month, Pending{wxArrayString(), !IsRegistered(month)}).first;
    }
    found->second.lines.Add(line);
    return true;
  }

  // Registers the new months and writes each month file with its gathered lines in their places;
  // the number of records that were not stored (their month could not be registered, or its file
  // read or written).
  int WriteAll(ImportProgress* progress) {
    wxArrayString registrations;
    for (const auto& [month, pending] : m_months)
      if (pending.isNew) registrations.Add("NEW_GEN_DATA_FILE=" + month);
    const bool registered = registrations.empty() || m_index.SaveSettings(registrations);
    int unwritten = 0;
    int written = 0;
    for (const auto& [month, pending] : m_months) {
      if (progress && written > 0) progress->Writing(written, int(m_months.size()));
      ++written;
      if ((pending.isNew && !registered) || !m_index.AddRecordsInTimeOrder(pending.lines))
        unwritten += int(pending.lines.size());
    }
    m_months.clear();
    return unwritten;
  }

  int Months() const { return int(m_months.size()); }
  // Lets the gathered lines go unwritten.
  void Drop() { m_months.clear(); }

 private:
  struct Pending {
    wxArrayString lines;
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

// The keywords with no empty one among them: two separators in a row ("Tokyo, Japan") or a leading
// one end no keyword.
wxString WithoutEmptyKeywords(const wxString& keywords) {
  wxString kept;
  kept.reserve(keywords.length());
  for (const wxUniChar c : keywords)
    if (c != record::kItemEnd || (!kept.empty() && kept.Last() != record::kItemEnd)) kept << c;
  return kept;
}

// A picture name from the file is kept only when it is a plain file name.
void DropUnsafePictureNames(ParsedRecord& rec, ImportResult& result) {
  const bool unsafe = (!rec.image.empty() && !Config::IsPlainFileName(rec.image)) ||
                      (!rec.imageorg.empty() && !Config::IsPlainFileName(rec.imageorg));
  if (!unsafe) return;
  rec.image.clear();
  rec.imageorg.clear();
  ++result.unsafePictureNames;
}

// Native lines with fewer field marks than their tag's layout writes: a line cut short, as the last
// line of a file that was not written to its end. Its fields would be stored cut or empty.
void CountDamagedNativeLines(const wxArrayString& fileLines, ImportResult& result) {
  for (size_t i = 0; i < fileLines.size(); ++i) {
    // Every field, the tag included, is followed by a mark.
    const int marks = record::FieldCountOfTag(fileLines[i].BeforeFirst(record::kFieldEnd));
    if (marks == 0 || int(fileLines[i].Freq(record::kFieldEnd)) >= marks) continue;
    if (result.damagedLines++ == 0) result.firstDamagedLine = int(i) + 1;
  }
}

// The record's id from the run's counter (the native format keeps its own) and, when asked, the
// chosen keywords merged into its own.
void NumberAndMerge(int counter, const ImportOptions& options, ParsedRecord& rec) {
  if (options.formatName != kNativeFormat) rec.id = wxString::Format("%04d", counter);
  if (options.addKeyword) rec.key = MergeKeywords(options.selectedKeywords, rec.key);
}

// The times of a run's records. A record whose time equals the one before is placed 10 s after it,
// and the step accumulates (three equal times give +0, +10, +20 s); a record of another time starts
// again from its own time.
class RecordTimes {
 public:
  // Turns the record's date text into its stored time; false when the text names no moment.
  bool Place(Index& index, const wxString& hourText, ParsedRecord& rec) {
    wxDateTime time;
    if (!ParseImportTime(rec.time, hourText, m_offset, time)) return false;
    if (!m_first) {
      // Parsed with the offset so far: an equal time moves on by 10 s, another drops the offset.
      const wxLongLong moved = time == m_previous ? m_offset + 10 : wxLongLong(0);
      time += wxTimeSpan::Seconds(moved - m_offset);
      m_offset = moved;
    }
    m_first = false;
    m_previous = time;
    rec.time = index.FormatDateTimeWithWeekday(time);
    if (m_offset != 0) rec.steppedFrom = index.FormatDateTimeWithWeekday(time - wxTimeSpan::Seconds(m_offset));
    return true;
  }

 private:
  bool m_first = true;
  wxLongLong m_offset = 0;
  wxDateTime m_previous;
};

// The save of a run's records: skips those already stored, gives each an id its year does not hold,
// brings its pictures and fields into the diary's form and gathers them for their month files.
class RecordStore {
 public:
  RecordStore(Index& index, const WeatherNames& weathers, const ImportOptions& options)
      : m_index(index), m_weathers(weathers), m_options(options), m_native(options.formatName == kNativeFormat),
        m_held(index, options.returnText, m_native), m_appends(index) {}

  // False when the run was stopped while the record's pictures were brought: the record is then
  // dropped and the copies made of its pictures removed.
  bool Store(ParsedRecord& rec, ImportResult& result, ImportProgress* progress) {
    // The month is only named here: it is registered with the others in one settings save when the
    // gathered records are written, so the facade's GetMonthFileForTime (which registers at once)
    // does not serve.
    const wxString month = record::MonthFileNameOfTime(rec.time);
    // Which ids the year holds is unknown: none can be told free, and none of its records is stored
    // (as a record saved alone is not).
    const wxString& unreadable = m_held.UnreadableMonthOf(rec.time);
    if (!unreadable.empty()) {
      if (result.yearNotRead++ == 0) result.firstUnreadableMonth = unreadable;
      return true;
    }
    if (!m_native) ToStoredFields(rec);
    rec.key = WithoutEmptyKeywords(rec.key);
    AsStored(rec);
    if (m_held.Holds(rec, rec.steppedFrom)) {
      ++result.duplicates;
      return true;
    }
    m_held.GiveFreeId(rec);
    if (!m_options.importImages) {
      // Its pictures stay where the file came from: names here would be of files that are not its
      // own (another record's, under the id the file gave it).
      rec.image.clear();
      rec.imageorg.clear();
    } else {
      DropUnsafePictureNames(rec, result);
      ImportResult counted = result;  // a dropped record counts in nothing
      const bool copied = ImportPictures(m_index, m_options, m_native, rec, counted);
      if (progress && progress->Stopped()) {
        if (copied) m_index.DeleteImageFiles(wxString(), rec.time, rec.image, rec.imageorg);
        return false;
      }
      result = counted;
      if (copied) m_copies.push_back({rec.time, rec.image, rec.imageorg});
    }
    if (!m_appends.Add(month, m_index.MakeRecordLine(RecordKeyLines(rec)))) {
      ++result.unwritten;
      return true;
    }
    m_held.Add(rec);
    ++result.stored;
    return true;
  }

  // Writes the gathered records; those whose month file could not be written are not stored. Once
  // the writes begin the run no longer stops. A stop that came before stores none of the records,
  // and the copies made of their pictures are removed: so it is taken at once, where writing the
  // records done (hundreds of months, each read and written whole in time order, and synced) would
  // take seconds.
  void WriteAll(ImportResult& result, ImportProgress* progress) {
    if (!result.cancelled && progress && m_appends.Months() > 0) {
      progress->Writing(0, m_appends.Months());
      result.cancelled = progress->Stopped();
    }
    if (result.cancelled) {
      for (const Copies& copies : m_copies)
        m_index.DeleteImageFiles(wxString(), copies.time, copies.image, copies.imageorg);
      m_appends.Drop();
      result.stored = 0;
      return;
    }
    const int unwritten = m_appends.WriteAll(progress);
    result.stored -= unwritten;
    result.unwritten += unwritten;
  }

 private:
  // A text format's weather label (of any language the program ships), keyword separators and
  // line-break text as the diary stores them.
  void ToStoredFields(ParsedRecord& rec) const {
    rec.weather = m_weathers.CodeOf(rec.weather);
    for (const char* separator : {" ", ",", ";"}) rec.key.Replace(separator, wxString(record::kItemEnd));
    if (m_options.returnCheck && !m_options.returnText.empty())
      rec.diary.Replace(m_options.returnText, wxString(record::kLineBreak));
  }

  // The fields as the record line keeps them (it drops what no field can hold, such as the field
  // mark U+0007): the diary's records are compared with what would be stored.
  void AsStored(ParsedRecord& rec) const {
    const wxString line = m_index.MakeRecordLine(RecordKeyLines(rec));
    RecordFields& fields = rec;
    fields = RecordFields{m_index.GetRecordField(line, "id"),       m_index.GetRecordField(line, "time"),
                          m_index.GetRecordField(line, "weather"),  m_index.GetRecordField(line, "theme"),
                          m_index.GetRecordField(line, "diary"),    m_index.GetRecordField(line, "key"),
                          m_index.GetRecordField(line, "position"), m_index.GetRecordField(line, "image"),
                          m_index.GetRecordField(line, "imageorg"), m_index.GetRecordField(line, "hyperlink")};
  }

  // The pictures copied into the diary for a gathered record, by the names it stores.
  struct Copies {
    wxString time;
    wxString image;
    wxString imageorg;
  };

  Index& m_index;
  const WeatherNames& m_weathers;
  const ImportOptions& m_options;
  const bool m_native;
  HeldRecords m_held;
  MonthAppends m_appends;
  std::vector<Copies> m_copies;
};

// The picture file a record brings from the picture folder, as the run would look for it; empty
// when pictures are not imported or the record names none.
wxString PictureFileOf(const ParsedRecord& rec, const ImportOptions& options, const wxString& separator) {
  if (!options.importImages) return wxString();
  const wxString& name = rec.imageorg.empty() ? rec.image : rec.imageorg;
  return name.empty() ? wxString() : options.imageFolder + separator + name;
}

// Stores the records read, telling the progress of each, until the caller stops the run; a run
// stopped before its writes stores none of them.
void StoreRecords(Index& index, const WeatherNames& weathers, const ImportOptions& options,
                  std::vector<ParsedRecord>& records, ImportProgress* progress, ImportResult& result) {
  RecordStore store(index, weathers, options);
  const int total = int(records.size());
  for (int done = 0; done < total && !result.cancelled; ++done) {
    ParsedRecord& rec = records[size_t(done)];
    if (progress) {
      if (progress->Stopped()) {
        result.cancelled = true;
        break;
      }
      progress->Starting(done, total, PictureFileOf(rec, options, index.m_separator));
    }
    RunStepHook();
    result.cancelled = !store.Store(rec, result, progress);
  }
  store.WriteAll(result, progress);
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

namespace {

// A part made of digit runs between the separators, `fields` of them ("2019/09/12", "10:00:00").
bool IsNumberFields(const wxString& part, wxChar separator, std::initializer_list<size_t> fields) {
  const wxArrayString parts = wxSplit(part, separator, '\0');
  if (std::find(fields.begin(), fields.end(), parts.size()) == fields.end()) return false;
  for (const wxString& field : parts) {
    if (field.empty()) return false;
    for (const wxUniChar c : field)
      if (c < '0' || c > '9') return false;
  }
  return true;
}

// The record time a line begins with, in its parts: a date, then a weekday in brackets (in whatever
// language wrote it), then a time, the two last when there; `rest` is what follows the blank after it.
bool LeadingRecordTime(const wxString& text, wxString& time, wxString& rest) {
  const wxArrayString parts = BlankParts(text);
  if (parts.empty() || !IsNumberFields(parts[0], '/', {3})) return false;
  size_t next = 1;
  if (next < parts.size() && parts[next].length() > 2 && parts[next].StartsWith("(") && parts[next].EndsWith(")"))
    ++next;
  if (next < parts.size() && IsNumberFields(parts[next], ':', {2, 3})) ++next;
  time.clear();
  rest.clear();
  for (size_t i = 0; i < parts.size(); ++i) {
    wxString& into = i < next ? time : rest;
    if (i != 0 && i != next) into << ' ';
    into << parts[i];
  }
  return true;
}

// A first line read as words: the date, weekday and time parts wherever they stand, and a weather word
// among them; false where the line holds more than five words or no date of three fields.
bool ReadDateWeatherWords(const wxString& text, wxString& date, wxString& weather) {
  const wxArrayString parts = BlankParts(text);
  if (wxSplit(text, '/', '\0').size() != 3 || parts.size() > 5) return false;
  const wxString datePart = LastPartHolding(parts, "/");
  const wxString timePart = LastPartHolding(parts, ":");
  wxString weekdayPart;
  for (const wxString& part : parts)
    if (HoldsAny(part, {"日", "月", "火", "水", "木", "金", "土"})) weekdayPart = part;
  if (datePart.length() > 12 || weekdayPart.length() > 5) return false;
  date = datePart + " ";
  if (!weekdayPart.empty()) date << weekdayPart << " ";
  if (!timePart.empty()) date << timePart;
  weather = WeatherWords(text);
  return true;
}

}  // namespace

void SplitDateWeather(const wxString& text, const WeatherNames& weathers, wxString& date, wxString& weather) {
  date.clear();
  weather.clear();
  wxString time, rest;
  const bool begunByTime = LeadingRecordTime(text, time, rest);
  // The export's line: the record time, then the weather's label, which may be words with commas.
  if (begunByTime && (rest.empty() || !weathers.CodeOf(rest).empty())) {
    date = time;
    weather = rest;
    return;
  }
  // A line written otherwise keeps the reading it always had: a weather word among the words, the
  // time also after it.
  if (ReadDateWeatherWords(text, date, weather)) return;
  if (begunByTime) {
    date = time;
    weather = rest;
  }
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

ImportResult RunImport(Index& index, const ImportFileLines& file, const ImportOptions& options,
                       ImportMode mode, ImportProgress* progress) {
  const wxArrayString& fileLines = file.lines;
  ImportResult result;
  result.undecodableLines = int(file.undecodable.size());
  // Only a check reports damaged lines; a save stores what the lines hold.
  if (mode == ImportMode::Check && options.formatName == kNativeFormat) CountDamagedNativeLines(fileLines, result);
  const InputLines lines(fileLines);
  const WeatherNames weathers(index.m_localeDir);
  const bool save = mode == ImportMode::Save;
  // A save reads every record before it stores the first, so that its progress counts them all.
  std::vector<ParsedRecord> records;
  RecordTimes times;
  int counter = 0;
  bool failed = false;
  size_t at = 0;
  while (at + 1 < lines.size()) {
    if (progress) {
      if (progress->Stopped()) {
        result.cancelled = true;
        break;
      }
      progress->Reading(mode, counter, at, fileLines.size());
    }
    RunStepHook();
    const size_t start = at;
    ParsedRecord rec;
    const Take take = TakeRecord(index, weathers, lines, options.formatName, at, rec);
    if (take == Take::Passed) continue;
    if (take == Take::Unreadable) {
      // Named, and never stored with its fields shifted; the lines after it are read on.
      if (result.unreadableLines++ == 0) result.firstUnreadableLine = int(start) + 1;
      if (!save) result.report << wxString::Format(_("Line %d cannot be read: a quote in it does not close a field."),
                                                   int(start) + 1)
                               << "\n\n";
      continue;
    }
    NumberAndMerge(++counter, options, rec);
    const bool fits = take == Take::Taken && times.Place(index, options.hourText, rec) &&
                      (save || AnalyseRecord(rec, options, result.report));
    if (!fits) {
      failed = true;
      result.stopLine = int(start) + 1;
      break;
    }
    if (save) records.push_back(std::move(rec));
  }
  if (save && !result.cancelled) StoreRecords(index, weathers, options, records, progress, result);
  result.stopped = failed;
  result.passed = !failed && !result.cancelled && !result.report.empty() &&
                  (save || (result.undecodableLines == 0 && result.damagedLines == 0 && result.unreadableLines == 0));
  return result;
}

void SetImportStepHook(const std::function<void()>& hook) { StepHook() = hook; }

bool LoadImportFile(Index& index, const wxString& path, const wxString& encoding, ImportFileLines& file,
                    wxString& error) {
  RunStepHook();
  file = ImportFileLines();
  error.clear();
  const wxULongLong size = wxFileName::GetSize(path);
  if (size != wxInvalidSize && size.GetValue() > static_cast<unsigned long long>(kImportMaxFileBytes)) {
    error = _("The file is too large to import (more than 64 MiB).");
    return false;
  }
  ImportFileLines read;
  // A file that cannot be read gives no lines, as an empty one.
  index.ReadLinesNamingUndecodable(path, encoding, read.lines, read.undecodable);
  std::vector<size_t> withZero;
  for (size_t i = 0; i < read.lines.size(); ++i) {
    if (read.lines[i].length() > kImportMaxLineChars) {
      error = _("The file has a line that is too long to import (more than 1 MiB).");
      return false;
    }
    if (read.lines[i].find(wxUniChar(0)) != wxString::npos) withZero.push_back(i);
  }
  if (!withZero.empty()) {
    std::vector<size_t> merged;
    std::set_union(read.undecodable.begin(), read.undecodable.end(), withZero.begin(), withZero.end(),
                   std::back_inserter(merged));
    read.undecodable.swap(merged);
  }
  file.lines.swap(read.lines);
  file.undecodable.swap(read.undecodable);
  return true;
}

namespace {

// A text as a text field can show it: the toolkit refuses a whole text that holds a zero character,
// so each is shown as its sign (U+2400).
wxString Showable(wxString text) {
  text.Replace(wxString(wxUniChar(0)), wxString(wxUniChar(0x2400)));
  return text;
}

}  // namespace

wxString ImportInputForView(const wxArrayString& lines, size_t mostChars) {
  wxString shown;
  size_t count = 0;
  for (; count < lines.size(); ++count) {
    if (count > 0 && shown.length() + lines[count].length() + 1 > mostChars) break;
    shown << Showable(lines[count]) << "\n";
  }
  if (count < lines.size())
    shown << wxString::Format(_("[%d more lines of the file are not shown here; the import reads them all.]"),
                              int(lines.size() - count))
          << "\n";
  return shown;
}

wxString ImportReportForView(const wxString& report, size_t mostChars) {
  if (report.length() <= mostChars) return Showable(report);
  // The beginning and the end in whole lines: three quarters before the gap, a quarter after it.
  size_t headEnd = report.rfind('\n', mostChars / 4 * 3);
  headEnd = headEnd == wxString::npos ? 0 : headEnd + 1;
  size_t tailStart = report.find('\n', report.length() - mostChars / 4);
  tailStart = tailStart == wxString::npos ? report.length() : tailStart + 1;
  if (tailStart < headEnd) tailStart = headEnd;
  const wxChar* text = report.wx_str();
  const int leftOut = int(std::count(text + headEnd, text + tailStart, wxChar('\n')));
  return Showable(report.Left(headEnd)) +
         wxString::Format(_("[%d lines of the report are not shown here.]"), leftOut) + "\n" +
         Showable(report.Mid(tailStart));
}

wxString ImportCheckMessage(const ImportResult& result) {
  wxString verdict = result.passed
                         ? _("It can be able to import. The analysis is a simple estimate. Please check the following items.")
                         : _("Format is different. Cannot import.");
  if (result.undecodableLines > 0)
    verdict << " " << wxString::Format(_("Lines not readable in this encoding: %d"), result.undecodableLines);
  if (result.unreadableLines > 0)
    verdict << " "
            << wxString::Format(_("Lines whose quotes do not close their fields: %d (the first is line %d)"),
                                result.unreadableLines, result.firstUnreadableLine);
  if (result.damagedLines > 0)
    verdict << " "
            << wxString::Format(_("Damaged lines with fields missing: %d (the first is line %d)"), result.damagedLines,
                                result.firstDamagedLine);
  return verdict;
}

namespace {

wxString StoredLine(const ImportResult& result) {
  return wxString::Format(_("Records stored: %d"), result.stored) + "\n";
}

}  // namespace

wxString ImportSkippedMessage(const ImportResult& result) {
  if (result.cancelled) return _("The import was cancelled; the diary stands as it was.") + "\n";
  wxString message;
  if (result.stopped && result.stored > 0)
    message << wxString::Format(_("The import stopped at line %d of the file: %d records were stored before it."),
                                result.stopLine, result.stored)
            << "\n";
  // What was skipped or refused is told with what was stored.
  const bool toldStored = !message.empty();
  if (result.unreadableLines > 0)
    message << wxString::Format(_("Lines whose quotes do not close their fields, not stored: %d (the first is line %d)"),
                                result.unreadableLines, result.firstUnreadableLine)
            << "\n";
  if (result.duplicates > 0)
    message << wxString::Format(_("Records already in the diary, skipped: %d"), result.duplicates) << "\n";
  if (result.unsafePictureNames > 0)
    message << wxString::Format(_("Picture names with a folder part, left out: %d"), result.unsafePictureNames)
            << "\n";
  if (result.unwritten > 0)
    message << wxString::Format(_("Records that could not be written to the diary: %d"), result.unwritten) << "\n";
  if (result.picturesLeftOut > 0)
    message << wxString::Format(_("Pictures that could not be read, made smaller to the picture size or copied, "
                                  "left out (their records were stored without them): %d (the first is \"%s\")"),
                                result.picturesLeftOut, result.firstPictureLeftOut)
            << "\n";
  if (result.picturesNotFound > 0) {
    message << wxString::Format(_("Records stored without their picture, which the picture folder does not hold: %d"),
                                result.picturesNotFound)
            << "\n";
    for (const wxString& named : result.notFoundPictures) message << "  " << named << "\n";
    if (result.picturesNotFound > int(result.notFoundPictures.size()))
      message << "  " << wxString::Format(_("and %d more"), result.picturesNotFound - int(result.notFoundPictures.size()))
              << "\n";
  }
  if (result.yearNotRead > 0)
    message << wxString::Format(_("Records not stored because a month file of their year could not be read, so no "
                                  "id could be chosen that the year does not hold yet: %d (the first such file is "
                                  "\"%s\")"),
                                result.yearNotRead, result.firstUnreadableMonth)
            << "\n";
  if (!toldStored && !message.empty()) message.Prepend(StoredLine(result));
  return message;
}

wxString ImportEndMessage(const ImportResult& result) {
  const wxString skipped = ImportSkippedMessage(result);
  return skipped.empty() && result.stored > 0 ? StoredLine(result) : skipped;
}
