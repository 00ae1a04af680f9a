#include "exchange/ExportWriter.h"

#include "engine/Config.h"
#include "engine/Function.h"
#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"
#include "engine/UrlText.h"
#include "exchange/ExchangeFormats.h"
#include "exchange/ShiftJisXml.h"
#include "render/View.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <stdlib.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using record::kItemEnd;
using record::kLineBreak;

// Reads records for the export with one engine object for the whole export, not one per field:
// a facade call builds an engine object, and that reads the diary's location from disk.
class RecordReader {
 public:
  // The fields of one record as the export reads them.
  RecordFields Read(const wxString& record) const {
    // Wide names: a narrow one would go through the C library's converter at every call.
    RecordFields f;
    f.id = m_view.GetRecordField(record, L"id");
    f.id.Replace(L"ID:", wxEmptyString);
    f.time = m_view.GetRecordField(record, L"time");
    f.weather = m_view.GetRecordField(record, L"weather");
    f.theme = m_view.GetRecordField(record, L"theme");
    f.diary = m_view.GetRecordField(record, L"diary");
    f.key = m_view.GetRecordField(record, L"key");
    f.position = m_view.GetRecordField(record, L"position");
    f.image = m_view.GetRecordField(record, L"image");
    f.imageorg = m_view.GetRecordField(record, L"imageorg");
    f.hyperlink = m_view.GetRecordField(record, L"hyperlink");
    return f;
  }

  // The label of a weather code; there are few codes and many records.
  const wxString& WeatherLabel(const wxString& code) {
    auto found = m_labels.find(code);
    if (found == m_labels.end()) found = m_labels.emplace(code, m_view.GetWeatherName(code)).first;
    return found->second;
  }

  wxString Wrap(int width, const wxString& text) const { return m_view.WrapLines(width, text); }

  // The native record line: the record's own fields, the id without its "ID:" mark.
  wxString NativeLine(const RecordFields& f) const { return m_view.MakeRecordLine(RecordKeyLines(f)); }

 private:
  View m_view;
  std::map<wxString, wxString> m_labels;
};


// The text with every `from` character replaced by `to`, copied in runs between them.
wxString ReplaceChar(const wxString& text, wxChar from, const wxString& to) {
  if (text.find(from) == wxString::npos) return text;
  wxString out;
  out.reserve(text.length() + to.length() * 4);
  const wchar_t* run = text.wx_str();
  const wchar_t* const end = run + text.length();
  for (const wchar_t* p = run; p < end; ++p) {
    if (*p != from) continue;
    out.append(run, p - run);
    out << to;
    run = p + 1;
  }
  out.append(run, end - run);
  return out;
}

// The text that stands for a diary line break: the user's text when asked for, else nothing.
wxString LineBreakText(const ExportOptions& options) {
  return options.returnCheck && !options.returnText.empty() ? options.returnText : wxString();
}

// The diary of an XML record: "<", ">" and "&" become their full-width forms, so that the text
// reads the same and never breaks the document; line breaks become the (escaped) break text.
wxString XmlDiary(const wxString& diary, const wxString& lineBreak) {
  const wxString escapedBreak = EscapeHtml(lineBreak);
  wxString out;
  out.reserve(diary.length() + 8);
  for (const wxUniChar c : diary) {
    switch (c.GetValue()) {
      case '<': out << wxUniChar(0xFF1C); break;
      case '>': out << wxUniChar(0xFF1E); break;
      case '&': out << wxUniChar(0xFF06); break;
      case kLineBreak: out << escapedBreak; break;
      default: out << c;
    }
  }
  return out;
}

// The date, weekday and time attributes of an XML record, read from the parts of its time.
struct TimeParts {
  wxString date, week, time;
};

// The weekday a part of a record time names: a Japanese weekday character standing after the
// part's first character, else the word in the brackets of a weekday part such as "(Tue)", the
// weekday as a record written under any other interface language holds it; empty for any other part.
wxString WeekdayOfPart(const wxString& part) {
  static const wxString kWeekdays[] = {wxString::FromUTF8("日"), wxString::FromUTF8("月"), wxString::FromUTF8("火"),
                                       wxString::FromUTF8("水"), wxString::FromUTF8("木"), wxString::FromUTF8("金"),
                                       wxString::FromUTF8("土")};
  for (const wxString& weekday : kWeekdays)
    if (part.find(weekday, 1) != wxString::npos) return weekday;
  if (part.length() > 2 && part.StartsWith("(") && part.EndsWith(")")) return part.Mid(1, part.length() - 2);
  return wxString();
}

TimeParts SplitRecordTime(const wxString& recordTime) {
  TimeParts parts;
  size_t start = 0;
  while (start <= recordTime.length()) {
    size_t end = recordTime.find(' ', start);
    if (end == wxString::npos) end = recordTime.length();
    const wxString part = recordTime.substr(start, end - start);
    start = end + 1;
    // A mark counts only after the part's first character.
    if (part.find('/', 1) != wxString::npos) {
      parts.date = part;
    } else if (part.find(':', 1) != wxString::npos) {
      parts.time = part;
    } else {
      const wxString weekday = WeekdayOfPart(part);
      if (!weekday.empty()) parts.week = weekday;
    }
  }
  // A time written without its weekday ("y/m/d h:m:s") still falls on one: the date's, named as
  // the program names weekdays in the diary's language.
  if (parts.week.empty()) {
    const Function function;
    wxDateTime date;
    if (function.ParseDate(parts.date, date) && date.IsValid())
      parts.week = function.GetWeekdayName(wxString::Format("%d", static_cast<int>(date.GetWeekDay())));
  }
  return parts;
}

// The seven lines of one XML record; `pictureUrl` refers to its original picture.
void AppendXmlRecord(const RecordFields& f, const wxString& weatherLabel, const wxString& pictureUrl,
                     const wxString& lineBreak, wxString& out) {
  const TimeParts parts = SplitRecordTime(f.time);
  wxString keywords = ReplaceChar(f.key, kItemEnd, ",");
  if (keywords.EndsWith(",")) keywords.RemoveLast();  // no comma after the last keyword
  // The first hyperlink's name and target follow its leading field.
  wxString linkTitle, linkTarget;
  const size_t first = f.hyperlink.find(kLineBreak);
  if (first != wxString::npos) {
    const size_t second = f.hyperlink.find(kLineBreak, first + 1);
    linkTitle = f.hyperlink.substr(first + 1, second == wxString::npos ? wxString::npos : second - first - 1);
    if (second != wxString::npos) {
      const size_t third = f.hyperlink.find(kLineBreak, second + 1);
      linkTarget = f.hyperlink.substr(second + 1, third == wxString::npos ? wxString::npos : third - second - 1);
    }
  }
  out << "<topic date=\"" << EscapeHtml(parts.date) << "\" week=\"" << EscapeHtml(parts.week) << "\" time=\""
      << EscapeHtml(parts.time) << "\">\n";
  out << "\t<weather>" << EscapeHtml(weatherLabel) << "</weather>\n";
  out << "\t<diary>" << XmlDiary(f.diary, lineBreak) << "</diary>\n";
  if (f.imageorg.empty())
    out << "\t<image></image>\n";
  else
    out << "\t<image>" << EscapeHtml(pictureUrl) << "</image>\n";
  out << "\t<keyword>" << EscapeHtml(keywords) << "</keyword>\n";
  out << "\t<link title=\"" << EscapeHtml(linkTitle) << "\">" << EscapeHtml(linkTarget) << "</link>\n";
  out << "</topic>\n";
}

// The characters XML 1.0 can hold. Of the controls only tab, line feed and carriage return; U+FFFE,
// U+FFFF and lone surrogates neither. No character reference stands for the others: a reader
// refuses the whole document for one of them.
bool IsXmlCharacter(wxUint32 c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends the text without the characters XML cannot hold, in runs between them; how many were left out.
int AppendXmlCharacters(const wxString& text, wxString& out) {
  int leftOut = 0;
  const wchar_t* run = text.wx_str();
  const wchar_t* const end = run + text.length();
  for (const wchar_t* p = run; p < end; ++p) {
    if (IsXmlCharacter(static_cast<wxUint32>(*p))) continue;
    out.append(run, p - run);
    ++leftOut;
    run = p + 1;
  }
  out.append(run, end - run);
  return leftOut;
}

wxString XmlDeclaration(const wxString& encoding) {
  wxString head = "<?xml version=\"1.0\" encoding=\"";
  head << (encoding == "UTF8" ? "UTF-8" : "Shift-JIS") << "\" ?>\n";
  head << "<?xml-stylesheet type=\"text/xsl\" href=\"style.xsl\" ?>\n\n<journal>\n";
  return head;
}

// A run of records [from, to) of the list being exported.
struct RecordSpan {
  const wxArrayString& records;
  size_t from;
  size_t to;
  bool StartsList() const { return from == 0; }
  bool EndsList() const { return to == records.size(); }
};

// Room for the export text of the records at once: it is about as long as the records, and growing
// a text of many megabytes step by step copies it again and again.
void ReserveFor(const RecordSpan& span, wxString& out) {
  size_t length = 0;
  for (size_t i = span.from; i < span.to; ++i) length += span.records[i].length() + 64;
  out.reserve(out.length() + length + length / 8);
}

// Which values fill the pattern of a text format, in its placeholder order.
enum class TextLayout { kNone, kDateWeatherDiary, kWithPictureLast, kPictureKeysDiary, kHtml };

TextLayout LayoutOf(const wxString& formatName) {
  if (formatName == "Simple-1" || formatName == "Simple-2") return TextLayout::kDateWeatherDiary;
  if (formatName == "Simple-3" || formatName == "Simple-4") return TextLayout::kWithPictureLast;
  if (formatName == "Simple-5" || formatName == "List-semicolon" || formatName == "List-comma" ||
      formatName == "List-equal")
    return TextLayout::kPictureKeysDiary;
  if (formatName == "HTML") return TextLayout::kHtml;
  return TextLayout::kNone;
}

// What the export of a list refers to and what it leaves out, over all the steps it is built in.
struct ExportRun {
  wxString prefix;             // "<picture folder>/", percent-encoded; empty in the preview
  int unsafeNames = 0;         // picture names with a folder part, written empty
  int leftOutCharacters = 0;   // characters an XML document cannot hold
  int splitKeywords = 0;       // keywords the import reads back as their words (KeywordsComingBackSplit)
  int replacedCharacters = 0;  // characters the encoding lacks, written as "?"
  UnwritableCharacter firstReplaced;  // the first of them and its record

  // The name as the export refers to it: only a plain file name, as the pages show pictures; any
  // other would lead out of the picture folder, so it is written empty.
  wxString Name(const wxString& name) {
    if (name.empty() || Config::IsPlainFileName(name)) return name;
    ++unsafeNames;
    return wxString();
  }

  // The relative URL of a picture of the picture folder. Each segment is percent-encoded: a "#",
  // "?" or "%" in the export's or the picture's name would otherwise end the path or start an escape.
  wxString Url(const wxString& name) const { return prefix + PercentEncode(name); }
};

// The XML document: its head before the list's first record, its end after the last.
void AppendXml(const ExportOptions& options, const RecordSpan& span, ExportRun& run, wxString& out) {
  if (span.records.empty()) return;
  RecordReader reader;
  const wxString lineBreak = LineBreakText(options);
  if (span.StartsList()) out << XmlDeclaration(options.encoding);
  wxString record;
  for (size_t i = span.from; i < span.to; ++i) {
    RecordFields f = reader.Read(span.records[i]);
    f.imageorg = run.Name(f.imageorg);
    record.clear();
    AppendXmlRecord(f, reader.WeatherLabel(f.weather), run.Url(f.imageorg), lineBreak, record);
    // A record may hold any character a user pasted; the document stays well-formed.
    run.leftOutCharacters += AppendXmlCharacters(record, out);
  }
  if (span.EndsList()) out << "</journal>\n";
}

void AppendNative(const RecordSpan& span, wxString& out) {
  const RecordReader reader;
  for (size_t i = span.from; i < span.to; ++i) out << reader.NativeLine(reader.Read(span.records[i]));
}

// The keywords of a keyword field that a text format's import reads back as their words: those that
// hold a blank, a comma or a semicolon, each of which it takes for the end of a keyword.
int KeywordsComingBackSplit(const wxString& keywords) {
  int split = 0;
  for (const wxString& keyword : wxSplit(keywords, kItemEnd, '\0'))
    if (keyword.find_first_of(" ,;") != wxString::npos) ++split;
  return split;
}

void AppendText(const ExportOptions& options, const RecordSpan& span, ExportRun& run, wxString& out) {
  const TextLayout layout = LayoutOf(options.formatName);
  if (layout == TextLayout::kNone) return;
  const FilledPattern pattern(GetFormatPattern(options.formatName));
  const FilledPattern nonImage(GetFormatPattern("HTML_NonImage"));
  const bool wrap = options.wrap && options.formatName.Contains("Simple");
  const bool html = layout == TextLayout::kHtml;
  const wxChar separator = ListSeparator(options.formatName);
  const wxString lineBreak = LineBreakText(options);
  RecordReader reader;
  std::vector<wxString> values;
  for (size_t i = span.from; i < span.to; ++i) {
    RecordFields f = reader.Read(span.records[i]);
    f.imageorg = run.Name(f.imageorg);
    // A page shows the record's text as written; the break text is the user's own markup.
    wxString diary = ReplaceChar(html ? EscapeHtml(f.diary) : f.diary, kLineBreak, lineBreak);
    if (wrap) diary = reader.Wrap(options.wrapWidth, diary);
    const wxString& weather = reader.WeatherLabel(f.weather);
    switch (layout) {
      case TextLayout::kDateWeatherDiary:
        values = {f.time, weather, diary};
        break;
      case TextLayout::kWithPictureLast:
        values = {f.time, weather, diary, f.imageorg};
        break;
      case TextLayout::kPictureKeysDiary:
        values = {f.time, weather, f.imageorg, ReplaceChar(f.key, kItemEnd, " "), diary};
        run.splitKeywords += KeywordsComingBackSplit(f.key);
        // The weather, picture and keyword fields come back apart only when none holds the separator
        // bare (a record time holds none); the diary, the last field, is read up to the line's end.
        if (separator)
          for (size_t field = 1; field <= 3; ++field) values[field] = QuotedListField(values[field], separator);
        break;
      case TextLayout::kHtml:
        if (f.imageorg.empty()) {
          nonImage.AppendFilled({EscapeHtml(f.time), EscapeHtml(weather), diary}, out);
          continue;
        }
        values = {EscapeHtml(f.time), EscapeHtml(weather), diary, EscapeHtml(run.Url(f.imageorg))};
        break;
      case TextLayout::kNone:
        break;
    }
    pattern.AppendFilled(values, out);
  }
}

ExportRun RunOf(const wxString& outputPath) {
  ExportRun run;
  if (!outputPath.empty()) run.prefix = PercentEncode(ExchangePictureFolderName(outputPath)) + "/";
  return run;
}

// The export text of a run of the records.
wxString SpanText(const ExportOptions& options, const RecordSpan& span, ExportRun& run) {
  wxString out;
  ReserveFor(span, out);
  if (options.formatName == "XML")
    AppendXml(options, span, run, out);
  else if (options.formatName == "Tavimor-Format")
    AppendNative(span, out);
  else
    AppendText(options, span, run, out);
  return out;
}

bool IsShiftJisXml(const ExportOptions& options) { return options.formatName == "XML" && options.encoding != "UTF8"; }

// The export of many records is built and encoded a few hundred records at a time: the whole text
// is never held twice (as text and as bytes).
const size_t kRecordsPerStep = 256;

// The first record of the span whose export text the encoding cannot hold, and the first of its
// characters that it cannot; nothing found when every record encodes on its own.
UnwritableCharacter FirstUnwritableCharacter(const ExportOptions& options, const RecordSpan& span) {
  UnwritableCharacter unwritable;
  const RecordReader reader;
  std::string bytes;
  for (size_t i = span.from; i < span.to; ++i) {
    ExportRun scratch;
    const wxString text = SpanText(options, RecordSpan{span.records, i, i + 1}, scratch);
    if (EncodeExportText(text, options.encoding, bytes)) continue;
    for (const wxUniChar character : text) {
      if (EncodeExportText(wxString(character), options.encoding, bytes)) continue;
      const RecordFields f = reader.Read(span.records[i]);
      unwritable.found = true;
      unwritable.date = f.time.BeforeFirst(' ');
      unwritable.id = f.id;
      unwritable.character = character;
      return unwritable;
    }
  }
  return unwritable;
}

std::function<void()>& StepHook() {
  static std::function<void()> hook;
  return hook;
}

// The hook's call before a step, then whether the work is to stop.
bool StopsBeforeStep(ExportProgress* progress) {
  if (StepHook()) StepHook()();
  return progress && progress->Stopped();
}

enum class Encoded { kDone, kUnwritable, kStopped };

// The bytes of the whole export, each step of records told; kUnwritable when the encoding cannot be
// written at all.
Encoded EncodedExport(const ExportOptions& options, const wxArrayString& records, ExportRun& run, std::string& bytes,
                      ExportProgress* progress) {
  bytes.clear();
  std::string step;
  ShiftJisXmlEncoder shiftJisXml;
  if (progress) progress->Records(0, records.size());
  for (size_t from = 0; from < records.size(); from += kRecordsPerStep) {
    if (StopsBeforeStep(progress)) return Encoded::kStopped;
    const RecordSpan span{records, from, std::min(records.size(), from + kRecordsPerStep)};
    const wxString text = SpanText(options, span, run);
    // The XML document declares its encoding: what the code page lacks can stand as references.
    // Another text writes every record, each character the code page lacks as "?".
    int replaced = 0;
    const bool encoded = IsShiftJisXml(options) ? shiftJisXml.Encode(text, step)
                                                : EncodeExportText(text, options.encoding, step, &replaced);
    if (!encoded) return Encoded::kUnwritable;
    if (replaced > 0 && run.replacedCharacters == 0) run.firstReplaced = FirstUnwritableCharacter(options, span);
    run.replacedCharacters += replaced;
    if (bytes.empty()) bytes.reserve(step.size() * (records.size() / kRecordsPerStep + 1) + step.size() / 8);
    bytes += step;
    if (progress) progress->Records(span.to, records.size());
  }
  return Encoded::kDone;
}

// Removes the regular files of the folder, whatever their names; folders inside stay.
void RemoveFilesIn(const wxString& folder) {
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return;
  wxArrayString names;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
    names.Add(name);
  for (const wxString& file : names) wxRemoveFile(folder + wxFileName::GetPathSeparator() + file);
}

// A picture of the records to copy: its stored name and the file where every window finds it.
struct PictureToCopy {
  wxString name;
  wxString stored;
};

// The pictures of the records, display picture and original of each in turn. A name with a folder
// part is left to the export's count of such names; one the diary lacks is reported.
std::vector<PictureToCopy> PicturesOf(Index& index, const wxArrayString& records, PictureCopyReport& report) {
  std::vector<PictureToCopy> pictures;
  const RecordReader reader;
  for (const wxString& record : records) {
    const RecordFields f = reader.Read(record);
    for (const wxString& name : {f.image, f.imageorg}) {
      if (name.empty()) continue;
      const wxString stored = index.GetRecordPicturePath(name);
      if (stored.empty()) continue;
      if (!wxFileName::FileExists(stored)) {
        report.missingPictures.Add(wxString::Format("%s %s: %s", f.time.BeforeFirst(' '), f.id, name));
        continue;
      }
      pictures.push_back({name, stored});
    }
  }
  return pictures;
}

// The pictures of an export copied into a working folder of their own beside the picture folder,
// then put in place once the export file stands: until then the picture folder is as it was, and
// what is dropped leaves nothing behind.
class StagedPictures {
 public:
  StagedPictures() = default;
  StagedPictures(const StagedPictures&) = delete;
  StagedPictures& operator=(const StagedPictures&) = delete;
  ~StagedPictures() { Drop(); }

  // Copies the records' pictures into the working folder, telling each done; false when `progress`
  // asked to stop meanwhile (then nothing is left of the copies). What cannot be copied is reported.
  bool Stage(Index& index, const wxArrayString& records, const wxString& outputPath, ExportProgress* progress) {
    m_report.folder = ExchangePictureFolder(outputPath);
    const std::vector<PictureToCopy> pictures = PicturesOf(index, records, m_report);
    // Something else than a folder where the picture folder belongs is never replaced.
    if (!wxFileName::DirExists(m_report.folder) &&
        wxFileName::Exists(m_report.folder, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW)) {
      m_report.folderReady = false;
      return true;
    }
    if (!MakeWorkingFolder()) {
      m_report.folderReady = false;
      return true;
    }
    if (progress) progress->Pictures(0, pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
      if (progress && progress->Stopped()) {
        Drop();
        return false;
      }
      const PictureToCopy& picture = pictures[i];
      if (LoadSave::CopyFileReplacing(picture.stored, InWorkingFolder(picture.name))) {
        if (m_staged.Index(picture.name) == wxNOT_FOUND) m_staged.Add(picture.name);
      } else {
        m_report.failedPictures.Add(picture.name);
      }
      if (progress) progress->Pictures(i + 1, pictures.size());
    }
    return true;
  }

  // Empties the picture folder of its files (or makes it), moves the copies in and removes the
  // working folder. What could not be done is in the report.
  PictureCopyReport PutInPlace() {
    if (!m_report.folderReady) return m_report;
    {
      wxLogNull quiet;
      if (wxFileName::DirExists(m_report.folder))
        RemoveFilesIn(m_report.folder);
      else if (!wxFileName::Mkdir(m_report.folder, wxS_DIR_DEFAULT))
        m_report.folderReady = false;
      if (m_report.folderReady) {
        for (const wxString& name : m_staged)
          if (!wxRenameFile(InWorkingFolder(name), m_report.folder + wxFileName::GetPathSeparator() + name))
            m_report.failedPictures.Add(name);
      }
    }
    Drop();
    return m_report;
  }

  // Removes the working folder with what it holds.
  void Drop() {
    if (m_folder.empty()) return;
    RemoveFilesIn(m_folder);
    wxLogNull quiet;
    wxRmdir(m_folder);
    m_folder.clear();
    m_staged.clear();
  }

 private:
  bool MakeWorkingFolder() {
    const wxString pattern =
        LoadSave::WorkingFileBeside(m_report.folder, wxString('X', LoadSave::kTempRandomLength));
    const wxScopedCharBuffer native = pattern.fn_str();
    if (!native.data() || !*native.data()) return false;
    std::string path(native.data());
    if (!mkdtemp(&path[0])) return false;
    m_folder = wxString(path.c_str(), wxConvFile);
    return true;
  }
  wxString InWorkingFolder(const wxString& name) const { return m_folder + wxFileName::GetPathSeparator() + name; }

  PictureCopyReport m_report;
  wxString m_folder;     // the working folder, while it stands
  wxArrayString m_staged;  // the names copied into it
};

}  // namespace

void SetExportStepHook(const std::function<void()>& hook) { StepHook() = hook; }

wxString BuildExportText(const ExportOptions& options, const wxArrayString& records, const wxString& outputPath,
                         int* unsafePictureNames, int* leftOutCharacters) {
  ExportRun run = RunOf(outputPath);
  const wxString text = SpanText(options, RecordSpan{records, 0, records.size()}, run);
  if (unsafePictureNames) *unsafePictureNames = run.unsafeNames;
  if (leftOutCharacters) *leftOutCharacters = run.leftOutCharacters;
  return text;
}

bool BuildExportTextInSteps(const ExportOptions& options, const wxArrayString& records, const wxString& outputPath,
                            ExportProgress& progress, wxString& text) {
  text.clear();
  ReserveFor(RecordSpan{records, 0, records.size()}, text);
  ExportRun run = RunOf(outputPath);
  progress.Records(0, records.size());
  for (size_t from = 0; from < records.size(); from += kRecordsPerStep) {
    if (StopsBeforeStep(&progress)) {
      text.clear();
      return false;
    }
    const RecordSpan span{records, from, std::min(records.size(), from + kRecordsPerStep)};
    text += SpanText(options, span, run);
    progress.Records(span.to, records.size());
  }
  return true;
}

wxString StyleSheetText() {
  static const char* const kLines[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
      "<xsl:stylesheet version=\"1.0\"",
      "\txmlns:xsl = \"http://www.w3.org/1999/XSL/Transform\">",
      "",
      "<xsl:template match=\"journal\">",
      "\t<html>",
      "\t<head>",
      "\t<title>diary</title>",
      "\t</head>",
      "\t<body>",
      "\t\t<xsl:apply-templates />",
      "\t</body>",
      "\t</html>",
      "</xsl:template>",
      "",
      "<xsl:template match=\"topic\">",
      "\t<p><strong><xsl:value-of select=\"@date\" /> (<xsl:value-of select=\"@week\" />) <xsl:value-of "
      "select=\"@time\" /> <xsl:value-of select=\"weather\" /></strong></p>",
      "\t",
      "\t",
      "\t<xsl:choose>",
      "\t<xsl:when test=\"diary=''\">",
      "\t</xsl:when>",
      "\t<xsl:otherwise>",
      "\t\t<p><xsl:value-of select=\"diary\" /></p>",
      "\t</xsl:otherwise>",
      "\t</xsl:choose>",
      "\t",
      "\t",
      "\t<xsl:choose>",
      "\t<xsl:when test=\"keyword=''\">",
      "\t</xsl:when>",
      "\t<xsl:otherwise>",
      "\t\t<p>keyword=<xsl:value-of select=\"keyword\" /></p>",
      "\t</xsl:otherwise>",
      "\t</xsl:choose>",
      "\t",
      "\t",
      "\t<xsl:choose>",
      "\t<xsl:when test=\"link=''\">",
      "\t</xsl:when>",
      "\t<xsl:otherwise>",
      "\t\t<p>",
      "\t\t<a>",
      "\t\t\t<xsl:attribute name=\"href\"><xsl:value-of select=\"link\" /></xsl:attribute>",
      "\t\t\t<xsl:value-of select=\"link/@title\" />",
      "\t\t</a>",
      "\t\t</p>",
      "\t</xsl:otherwise>",
      "\t</xsl:choose>",
      "\t",
      "\t",
      "\t<xsl:choose>",
      "\t<xsl:when test=\"image=''\">",
      "\t</xsl:when>",
      "\t<xsl:otherwise>",
      "\t\t<img>",
      "\t\t\t<xsl:attribute name=\"width\">200</xsl:attribute>",
      "\t\t\t<xsl:attribute name=\"src\"><xsl:value-of select=\"image\" /></xsl:attribute>",
      "\t\t</img>",
      "\t</xsl:otherwise>",
      "\t</xsl:choose>",
      "\t",
      "\t",
      "\t<hr />",
      "</xsl:template>",
      "",
      "</xsl:stylesheet>",
  };
  wxString text;
  for (const char* line : kLines) text << line << "\n";
  return text;
}

namespace {

// The CP932 bytes of wide characters; false when some character has no code.
bool Cp932Bytes(const wxCSConv& cp932, const wchar_t* wide, size_t length, std::string& bytes) {
  const size_t needed = cp932.FromWChar(nullptr, 0, wide, length);
  if (needed == wxCONV_FAILED) return false;
  bytes.resize(needed);
  if (needed > 0 && cp932.FromWChar(&bytes[0], needed, wide, length) == wxCONV_FAILED) {
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace

bool EncodeExportText(const wxString& text, const wxString& encoding, std::string& bytes, int* replaced) {
  bytes.clear();
  if (replaced) *replaced = 0;
  if (encoding == "UTF8") {
    bytes = text.utf8_string();
    return true;
  }
  if (text.empty()) return true;
  // Converted explicitly, never with the locale's code page.
  wxCSConv cp932("CP932");
  if (!cp932.IsOk()) return false;
  const wxWCharBuffer wide = text.wc_str();
  if (Cp932Bytes(cp932, wide.data(), wide.length(), bytes)) return true;
  if (!replaced) return false;
  // Character by character: each one without a code becomes "?".
  std::string one;
  for (size_t i = 0; i < wide.length(); ++i) {
    if (Cp932Bytes(cp932, wide.data() + i, 1, one)) {
      bytes += one;
    } else {
      bytes += '?';
      ++*replaced;
    }
  }
  return true;
}

bool ExportReadsBack(const wxString& path, const wxString& encoding) {
  wxLogNull quiet;
  wxFile file;
  if (!wxFileName::FileExists(path) || !file.Open(path, wxFile::read)) return false;
  // Read as far as the first character that is not a line break: the lines joined hold it.
  std::string chunk(65536, '\0');
  for (;;) {
    const ssize_t got = file.Read(&chunk[0], chunk.size());
    if (got <= 0) return false;
    const wxString text = LoadSave::DecodeBytes(chunk.substr(0, static_cast<size_t>(got)), encoding == "UTF8");
    for (const wxUniChar c : text)
      if (c != '\n' && c != '\r') return true;
  }
}

PictureCopyReport ExportImages(Index& index, const wxArrayString& records, const wxString& outputPath) {
  StagedPictures pictures;
  pictures.Stage(index, records, outputPath, nullptr);
  return pictures.PutInPlace();
}

ExportOutcome SaveExport(Index& index, const ExportOptions& options, const wxArrayString& records,
                         const wxString& outputPath, ExportProgress* progress) {
  ExportOutcome outcome;
  std::string bytes;
  ExportRun run = RunOf(outputPath);
  switch (EncodedExport(options, records, run, bytes, progress)) {
    case Encoded::kStopped:
      outcome.cancelled = true;
      return outcome;
    case Encoded::kUnwritable:
      return outcome;
    case Encoded::kDone:
      break;
  }
  if (bytes.empty()) return outcome;
  outcome.unsafePictureNames = run.unsafeNames;
  outcome.leftOutCharacters = run.leftOutCharacters;
  outcome.splitKeywords = run.splitKeywords;
  outcome.replacedCharacters = run.replacedCharacters;
  outcome.firstReplaced = run.firstReplaced;
  StagedPictures pictures;
  if (options.imageCheck && !pictures.Stage(index, records, outputPath, progress)) {
    outcome.cancelled = true;
    return outcome;
  }
  if (progress && !progress->Writing()) {
    outcome.cancelled = true;
    return outcome;
  }
  if (!LoadSave::ReplaceFileContent(outputPath, bytes)) return outcome;
  outcome.written = ExportReadsBack(outputPath, options.encoding);
  if (!outcome.written) return outcome;

  if (options.formatName == "XML") {
    const wxString styleSheet = wxFileName(outputPath).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + "style.xsl";
    // Its text is ASCII: the same bytes in either encoding.
    outcome.styleSheetWritten = LoadSave::ReplaceFileContent(styleSheet, StyleSheetText().ToStdString());
  }
  if (options.imageCheck) outcome.pictures = pictures.PutInPlace();
  return outcome;
}

wxString ExportFailedText() {
  return _("The character code which it cannot describe may be used.\nIt is not saved normally.");
}

wxString ExportProblemsText(const ExportOutcome& outcome) {
  if (!outcome.written) return wxString();
  wxString text;
  if (outcome.unsafePictureNames > 0)
    text << wxString::Format(_("Picture names with a folder part, written empty: %d"), outcome.unsafePictureNames)
         << "\n";
  if (outcome.leftOutCharacters > 0)
    text << wxString::Format(_("Characters that XML cannot hold (such as control characters), left out: %d"),
                             outcome.leftOutCharacters)
         << "\n";
  if (outcome.replacedCharacters > 0) {
    const UnwritableCharacter& first = outcome.firstReplaced;
    text << wxString::Format(_("Characters that CP932 cannot hold, written as \"?\": %d"), outcome.replacedCharacters);
    if (first.found)
      text << " "
           << wxString::Format(_("(the first is \"%s\" (U+%04X) in the record of %s, id %s)"), wxString(first.character),
                               static_cast<unsigned>(first.character.GetValue()), first.date, first.id);
    text << "\n";
  }
  if (outcome.splitKeywords > 0)
    text << wxString::Format(_("Keywords holding a blank, a comma or a semicolon, which an import of this format "
                               "reads back as their words, each a keyword of its own: %d"),
                             outcome.splitKeywords)
         << "\n";
  if (!outcome.styleSheetWritten) text << _("The stylesheet style.xsl could not be written beside the export.") << "\n";
  if (!outcome.pictures.folderReady)
    text << wxString::Format(_("The picture folder could not be made:\n%s"), outcome.pictures.folder) << "\n";
  if (!outcome.pictures.missingPictures.empty()) {
    text << _("These pictures of the records were not found in the diary, so they are not in the picture folder:")
         << "\n";
    for (const wxString& picture : outcome.pictures.missingPictures) text << picture << "\n";
  }
  if (!outcome.pictures.failedPictures.empty()) {
    text << wxString::Format(_("These pictures could not be copied into\n%s:"), outcome.pictures.folder) << "\n";
    for (const wxString& name : outcome.pictures.failedPictures) text << name << "\n";
  }
  if (text.empty()) return text;
  return _("The export was written, but:") + "\n" + text;
}
