#include "exchange/ExportWriter.h"

#include "engine/LoadSave.h"
#include "exchange/ExchangeFormats.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <map>
#include <vector>

namespace {

const wxChar kLineMark = wxChar(0x0008);     // a line break inside the diary text
const wxChar kKeywordMark = wxChar(0x000B);  // ends each keyword of the keyword field

// The fields of one record as the export reads them.
struct RecordFields {
  wxString id, time, weather, theme, diary, key, position, image, imageorg, hyperlink;
};

RecordFields ReadFields(Index& index, const wxString& record) {
  RecordFields f;
  f.id = index.GetRecordField(record, "id");
  f.id.Replace("ID:", wxEmptyString);
  f.time = index.GetRecordField(record, "time");
  f.weather = index.GetRecordField(record, "weather");
  f.theme = index.GetRecordField(record, "theme");
  f.diary = index.GetRecordField(record, "diary");
  f.key = index.GetRecordField(record, "key");
  f.position = index.GetRecordField(record, "position");
  f.image = index.GetRecordField(record, "image");
  f.imageorg = index.GetRecordField(record, "imageorg");
  f.hyperlink = index.GetRecordField(record, "hyperlink");
  return f;
}

// Weather labels of the codes met so far: there are few codes and many records.
class WeatherLabels {
 public:
  explicit WeatherLabels(Index& index) : m_index(index) {}
  const wxString& Of(const wxString& code) {
    auto found = m_labels.find(code);
    if (found == m_labels.end()) found = m_labels.emplace(code, m_index.GetWeatherName(code)).first;
    return found->second;
  }

 private:
  Index& m_index;
  std::map<wxString, wxString> m_labels;
};

// The text with every `from` character replaced by `to`.
wxString ReplaceChar(const wxString& text, wxChar from, const wxString& to) {
  if (text.find(from) == wxString::npos) return text;
  wxString out;
  out.reserve(text.length() + to.length() * 4);
  for (const wxUniChar c : text) {
    if (c == from)
      out << to;
    else
      out << c;
  }
  return out;
}

// A value as XML character data or attribute text.
wxString XmlEscaped(const wxString& text) {
  wxString out;
  out.reserve(text.length() + 8);
  for (const wxUniChar c : text) {
    switch (c.GetValue()) {
      case '&': out << "&amp;"; break;
      case '<': out << "&lt;"; break;
      case '>': out << "&gt;"; break;
      case '"': out << "&quot;"; break;
      default: out << c;
    }
  }
  return out;
}

// The text that stands for a diary line break: the user's text when asked for, else nothing.
wxString LineBreakText(const ExportOptions& options) {
  return options.returnCheck && !options.returnText.empty() ? options.returnText : wxString();
}

// The diary of an XML record: "<", ">" and "&" become their full-width forms, so that the text
// reads the same and never breaks the document; line breaks become the (escaped) break text.
wxString XmlDiary(const wxString& diary, const wxString& lineBreak) {
  const wxString escapedBreak = XmlEscaped(lineBreak);
  wxString out;
  out.reserve(diary.length() + 8);
  for (const wxUniChar c : diary) {
    switch (c.GetValue()) {
      case '<': out << wxUniChar(0xFF1C); break;
      case '>': out << wxUniChar(0xFF1E); break;
      case '&': out << wxUniChar(0xFF06); break;
      case 0x0008: out << escapedBreak; break;
      default: out << c;
    }
  }
  return out;
}

// The date, weekday and time attributes of an XML record, read from the parts of its time.
struct TimeParts {
  wxString date, week, time;
};

TimeParts SplitRecordTime(const wxString& recordTime) {
  static const wxString kWeekdays[] = {wxString::FromUTF8("日"), wxString::FromUTF8("月"), wxString::FromUTF8("火"),
                                       wxString::FromUTF8("水"), wxString::FromUTF8("木"), wxString::FromUTF8("金"),
                                       wxString::FromUTF8("土")};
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
      for (const wxString& weekday : kWeekdays) {
        if (part.find(weekday, 1) != wxString::npos) {
          parts.week = weekday;
          break;
        }
      }
    }
  }
  return parts;
}

// The seven lines of one XML record.
void AppendXmlRecord(const RecordFields& f, const wxString& weatherLabel, const wxString& prefix,
                     const wxString& lineBreak, wxString& out) {
  const TimeParts parts = SplitRecordTime(f.time);
  wxString keywords = ReplaceChar(f.key, kKeywordMark, ",");
  if (keywords.EndsWith(",")) keywords.RemoveLast();  // no comma after the last keyword
  // The first hyperlink's name and target follow its leading field.
  wxString linkTitle, linkTarget;
  const size_t first = f.hyperlink.find(kLineMark);
  if (first != wxString::npos) {
    const size_t second = f.hyperlink.find(kLineMark, first + 1);
    linkTitle = f.hyperlink.substr(first + 1, second == wxString::npos ? wxString::npos : second - first - 1);
    if (second != wxString::npos) {
      const size_t third = f.hyperlink.find(kLineMark, second + 1);
      linkTarget = f.hyperlink.substr(second + 1, third == wxString::npos ? wxString::npos : third - second - 1);
    }
  }
  out << "<topic date=\"" << XmlEscaped(parts.date) << "\" week=\"" << parts.week << "\" time=\""
      << XmlEscaped(parts.time) << "\">\n";
  out << "\t<weather>" << XmlEscaped(weatherLabel) << "</weather>\n";
  out << "\t<diary>" << XmlDiary(f.diary, lineBreak) << "</diary>\n";
  if (f.imageorg.empty())
    out << "\t<image></image>\n";
  else
    out << "\t<image>" << XmlEscaped(prefix + f.imageorg) << "</image>\n";
  out << "\t<keyword>" << XmlEscaped(keywords) << "</keyword>\n";
  out << "\t<link title=\"" << XmlEscaped(linkTitle) << "\">" << XmlEscaped(linkTarget) << "</link>\n";
  out << "</topic>\n";
}

wxString XmlDeclaration(const wxString& encoding) {
  wxString head = "<?xml version=\"1.0\" encoding=\"";
  head << (encoding == "UTF8" ? "UTF-8" : "Shift-JIS") << "\" ?>\n";
  head << "<?xml-stylesheet type=\"text/xsl\" href=\"style.xsl\" ?>\n\n<journal>\n";
  return head;
}

// The native record line: the record's own fields, the id without its "ID:" mark.
wxString NativeLine(Index& index, const RecordFields& f) {
  wxArrayString keyLines;
  keyLines.Add("Tavimor_Id=" + f.id);
  keyLines.Add("Tavimor_Time=" + f.time);
  keyLines.Add("Tavimor_Weather=" + f.weather);
  keyLines.Add("Tavimor_Theme=" + f.theme);
  keyLines.Add("Tavimor_Diary=" + f.diary);
  keyLines.Add("Tavimor_Keyword=" + f.key);
  keyLines.Add("Tavimor_Position=" + f.position);
  keyLines.Add("Tavimor_Imagelin=" + f.image);
  keyLines.Add("Tavimor_Imageorg=" + f.imageorg);
  keyLines.Add("Tavimor_Hyperlink=" + f.hyperlink);
  return index.MakeRecordLine(keyLines);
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

wxString BuildXml(Index& index, const ExportOptions& options, const wxArrayString& records, const wxString& prefix) {
  if (records.empty()) return wxString();
  WeatherLabels labels(index);
  const wxString lineBreak = LineBreakText(options);
  wxString out = XmlDeclaration(options.encoding);
  for (const wxString& record : records) {
    const RecordFields f = ReadFields(index, record);
    AppendXmlRecord(f, labels.Of(f.weather), prefix, lineBreak, out);
  }
  out << "</journal>\n";
  return out;
}

wxString BuildText(Index& index, const ExportOptions& options, const wxArrayString& records, const wxString& prefix) {
  const TextLayout layout = LayoutOf(options.formatName);
  if (layout == TextLayout::kNone) return wxString();
  const FilledPattern pattern(GetFormatPattern(options.formatName));
  const FilledPattern nonImage(GetFormatPattern("HTML_NonImage"));
  const bool wrap = options.wrap && options.formatName.Contains("Simple");
  const wxString lineBreak = LineBreakText(options);
  WeatherLabels labels(index);
  wxString out;
  std::vector<wxString> values;
  for (const wxString& record : records) {
    const RecordFields f = ReadFields(index, record);
    wxString diary = ReplaceChar(f.diary, kLineMark, lineBreak);
    if (wrap) diary = index.WrapLines(options.wrapWidth, diary);
    const wxString& weather = labels.Of(f.weather);
    switch (layout) {
      case TextLayout::kDateWeatherDiary:
        values = {f.time, weather, diary};
        break;
      case TextLayout::kWithPictureLast:
        values = {f.time, weather, diary, f.imageorg};
        break;
      case TextLayout::kPictureKeysDiary:
        values = {f.time, weather, f.imageorg, ReplaceChar(f.key, kKeywordMark, " "), diary};
        break;
      case TextLayout::kHtml:
        if (f.imageorg.empty()) {
          nonImage.AppendFilled({f.time, weather, diary}, out);
          continue;
        }
        values = {f.time, weather, diary, prefix + f.imageorg};
        break;
      case TextLayout::kNone:
        break;
    }
    pattern.AppendFilled(values, out);
  }
  return out;
}

// A picture of a record, from where the diary keeps it to the picture folder under its stored name.
enum class PictureCopy { kDone, kMissing, kFailed };

PictureCopy CopyPicture(Index& index, const wxString& storedPath, const wxString& name, const wxString& folder) {
  // An empty path: the names or the time do not name a file of the diary's picture folders.
  if (storedPath.empty() || !index.IsPlainFileName(name) || !wxFileName::FileExists(storedPath))
    return PictureCopy::kMissing;
  return LoadSave::CopyFileReplacing(storedPath, folder + wxFileName::GetPathSeparator() + name)
             ? PictureCopy::kDone
             : PictureCopy::kFailed;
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

}  // namespace

wxString ExportImageFolderName(const wxString& outputPath) {
  wxString name = wxFileName(outputPath).GetFullName();
  name.Replace(".", "_");
  return name + "_file";
}

wxString BuildExportText(Index& index, const ExportOptions& options, const wxArrayString& records,
                         const wxString& outputPath) {
  const wxString prefix = outputPath.empty() ? wxString() : ExportImageFolderName(outputPath) + "/";
  if (options.formatName == "XML") return BuildXml(index, options, records, prefix);
  if (options.formatName == "Tavimor-Format") {
    wxString out;
    for (const wxString& record : records) out << NativeLine(index, ReadFields(index, record));
    return out;
  }
  return BuildText(index, options, records, prefix);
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

bool EncodeExportText(const wxString& text, const wxString& encoding, std::string& bytes) {
  bytes.clear();
  if (encoding == "UTF8") {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    bytes.assign(utf8.data(), utf8.length());
    return true;
  }
  if (text.empty()) return true;
  // Converted explicitly, never with the locale's code page; a character without a code fails all.
  wxCSConv cp932("CP932");
  if (!cp932.IsOk()) return false;
  const wxWCharBuffer wide = text.wc_str();
  const size_t needed = cp932.FromWChar(nullptr, 0, wide.data(), wide.length());
  if (needed == wxCONV_FAILED) return false;
  bytes.resize(needed);
  if (needed > 0 && cp932.FromWChar(&bytes[0], needed, wide.data(), wide.length()) == wxCONV_FAILED) {
    bytes.clear();
    return false;
  }
  return true;
}

bool ExportReadsBack(Index& index, const wxString& path, const wxString& encoding) {
  for (const wxString& line : index.ReadLines(path, encoding == "UTF8" ? "UTF8" : "CP932"))
    if (!line.empty()) return true;
  return false;
}

PictureCopyReport ExportImages(Index& index, const wxArrayString& records, const wxString& outputPath) {
  PictureCopyReport report;
  report.folder = wxFileName(outputPath).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) +
                  ExportImageFolderName(outputPath);
  {
    wxLogNull quiet;
    if (wxFileName::DirExists(report.folder))
      RemoveFilesIn(report.folder);
    else if (!wxFileName::Mkdir(report.folder, wxS_DIR_DEFAULT))
      report.folderReady = false;
  }
  if (!report.folderReady) return report;

  for (const wxString& record : records) {
    const wxString id = index.GetRecordField(record, "id");
    const wxString time = index.GetRecordField(record, "time");
    const wxString image = index.GetRecordField(record, "image");
    const wxString imageorg = index.GetRecordField(record, "imageorg");
    if (!image.empty()) {
      const wxString stored = image.find("_lin.", 1) != wxString::npos ? index.MakeLinkImagePath(id, time, image)
                                                                        : index.MakePlainImagePath(id, time, image);
      if (CopyPicture(index, stored, image, report.folder) == PictureCopy::kFailed)
        report.failedPictures.Add(image);
    }
    if (!imageorg.empty()) {
      const wxString stored = index.MakeOriginalImagePath(id, time, imageorg);
      if (CopyPicture(index, stored, imageorg, report.folder) == PictureCopy::kFailed)
        report.failedPictures.Add(imageorg);
    }
  }
  return report;
}

ExportOutcome SaveExport(Index& index, const ExportOptions& options, const wxArrayString& records,
                         const wxString& outputPath) {
  ExportOutcome outcome;
  std::string bytes;
  const wxString text = BuildExportText(index, options, records, outputPath);
  if (text.empty() || !EncodeExportText(text, options.encoding, bytes)) return outcome;
  if (!LoadSave::ReplaceFileContent(outputPath, bytes)) return outcome;
  outcome.written = ExportReadsBack(index, outputPath, options.encoding);
  if (!outcome.written) return outcome;

  if (options.formatName == "XML") {
    const wxString styleSheet = wxFileName(outputPath).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + "style.xsl";
    // Its text is ASCII: the same bytes in either encoding.
    outcome.styleSheetWritten = LoadSave::ReplaceFileContent(styleSheet, StyleSheetText().ToStdString());
  }
  if (options.imageCheck) outcome.pictures = ExportImages(index, records, outputPath);
  return outcome;
}
