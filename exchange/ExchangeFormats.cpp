/*
 * Holds the export formats' names and templates, and the helpers that turn them into text and
 * back. A template becomes a pattern by replacing each of FormatVariables with "%s". FilledPattern
 * cuts a pattern once at those placeholders and then fills it for each record. The native template
 * is built from the variables and record::kFieldEnd, not stored. "List" fields are quoted by
 * QuotedListField and read by ReadListField, with the separator from ListSeparator.
 */
#include "exchange/ExchangeFormats.h"

#include "engine/RecordFormat.h"

#include <wx/filename.h>

namespace {

struct FormatRow {
  const char* name;
  const char* layout;  // the template; empty for the native format, which is built below
};

// Rows in the order ExportFormatNames offers them; the native row has no layout, and
// GetFormatTemplate builds it instead.
const FormatRow kFormats[] = {
    {"Simple-1", "$date\n$weather\n$diary\n\n"},
    {"Simple-2", "$date $weather\n$diary\n\n"},
    {"Simple-3", "$date\n$weather\n$diary\n$orgimage\n\n"},
    {"Simple-4", "$date $weather\n$diary\n$orgimage\n\n"},
    {"Simple-5", "$date\n$weather\n$orgimage\n$key\n$diary\n\n"},
    {"List-semicolon", "$date;$weather;$orgimage;$key;$diary;\n"},
    {"List-comma", "$date,$weather,$orgimage,$key,$diary,\n"},
    {"List-equal", "date=$date\nweather=$weather\nimage=$orgimage\nkeyword=$key\ndiary=$diary\n"},
    {"HTML",
     "<h4>$date $weather</h4>\n<table><tr><td>$diary\n</td><td><img src=\"$orgimage\">\n</td></tr></table>\n"
     "<hr>\n"},
    {"XML",
     "<journal>\n<topic date=\"$date\" week=\"$week\" time=\"$time\">\n\t<weather>$weather</weather>\n"
     "\t<diary>$diary</diary>\n\t<image>$orgimage</image>\n\t<keyword>$key</keyword>\n"
     "\t<link title=\"$link_title\">$link_point</link>\n</topic>\n</journal>\n"},
    {"Tavimor-Format", ""},
};

const char kNonImageName[] = "HTML_NonImage";
const char kNonImageLayout[] = "<h4>$date $weather</h4>\n<table><tr><td>$diary\n</td><td></td></tr></table>\n<hr>\n";
const char kNativeName[] = "Tavimor-Format";

const wxString kPlaceholder("%s");

// The native format's template: its tag, then every variable in record order between field marks.
wxString NativeTemplate() {
  // "4", then each variable preceded by a field mark, then a closing mark and a newline: for
  // variables a and b, with | as the mark, 4|a|b| and a newline.
  wxString layout = "4";
  for (const wxString& variable : FormatVariables()) layout << record::kFieldEnd << variable;
  layout << record::kFieldEnd << "\n";
  return layout;
}

}  // namespace

wxArrayString ExportFormatNames() {
  wxArrayString names;
  for (const FormatRow& row : kFormats) names.Add(row.name);
  return names;
}

const wxArrayString& FormatVariables() {
  static const wxArrayString variables = [] {
    wxArrayString list;
    for (const char* name : {"$id", "$date", "$weather", "$diary", "$posi", "$image", "$style", "$key", "$hyperlink",
                             "$linkphoto", "$orgimage"})
      list.Add(name);
    return list;
  }();
  return variables;
}

wxString GetFormatTemplate(const wxString& formatName) {
  if (formatName == kNativeName) return NativeTemplate();
  if (formatName == kNonImageName) return kNonImageLayout;
  for (const FormatRow& row : kFormats)
    if (formatName == row.name) return row.layout;
  return wxString();
}

wxString GetFormatPattern(const wxString& formatName) {
  wxString pattern = GetFormatTemplate(formatName);
  // Variables are replaced in FormatVariables' order; a name not in that list stays in the pattern
  // as written.
  for (const wxString& variable : FormatVariables()) pattern.Replace(variable, kPlaceholder);
  return pattern;
}

// Cuts at each "%s": "%s;%s\n" gives the pieces "", ";" and "\n". A pattern without a placeholder
// is a single piece.
FilledPattern::FilledPattern(const wxString& pattern) {
  size_t start = 0;
  for (size_t at = pattern.find(kPlaceholder); at != wxString::npos; at = pattern.find(kPlaceholder, start)) {
    m_pieces.push_back(pattern.substr(start, at - start));
    start = at + kPlaceholder.length();
  }
  m_pieces.push_back(pattern.substr(start));
}

void FilledPattern::AppendFilled(const std::vector<wxString>& values, wxString& out) const {
  for (size_t i = 0; i < m_pieces.size(); ++i) {
    // Each value goes before the piece that follows its placeholder: {a, b} fills the example
    // above as "a;b\n", and {a} alone as "a;\n".
    if (i > 0 && i - 1 < values.size()) out << values[i - 1];
    out << m_pieces[i];
  }
}

wxArrayString RecordKeyLines(const RecordFields& f) {
  return record::KeyLines({f.id, f.time, f.weather, f.theme, f.diary, f.key, f.position, f.image, f.imageorg, f.hyperlink});
}

wxString ExchangePictureFolderName(const wxString& filePath) {
  wxString name = wxFileName(filePath).GetFullName();
  // Every dot becomes an underscore, not only the extension's: my.diary.htm gives
  // my_diary_htm_file.
  name.Replace(".", "_");
  return name + "_file";
}

wxString ExchangePictureFolder(const wxString& filePath) {
  return wxFileName(filePath).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR) + ExchangePictureFolderName(filePath);
}

wxChar ListSeparator(const wxString& formatName) {
  if (formatName == "List-semicolon") return ';';
  if (formatName == "List-comma") return ',';
  // 0 marks a format without list fields.
  return 0;
}

namespace {

// The position of the first character at or after `at` that is not a blank.
size_t PastBlanks(const wxString& text, size_t at) {
  while (at < text.length() && text[at] == ' ') ++at;
  return at;
}

}  // namespace

wxString QuotedListField(const wxString& value, wxChar separator) {
  const size_t first = PastBlanks(value, 0);
  // A value is left as it stands unless it holds the separator or starts, after blanks, with a
  // quote: with ',' the value a,b becomes "a,b".
  if (value.find(separator) == wxString::npos && !(first < value.length() && value[first] == '"')) return value;
  wxString quoted = value;
  quoted.Replace("\"", "\"\"");
  return "\"" + quoted + "\"";
}

ListFieldEnd ReadListField(const wxString& line, size_t start, wxChar separator, wxString& value, size_t& next) {
  const size_t length = line.length();
  value.clear();
  const size_t open = PastBlanks(line, start);
  // In a quoted field, characters are taken up to a lone quote, and a doubled quote gives one.
  if (open < length && line[open] == '"') {
    for (size_t at = open + 1; at < length; ++at) {
      if (line[at] != '"') {
        value << line[at];
      } else if (at + 1 < length && line[at + 1] == '"') {
        value << '"';
        ++at;
      } else {
        // Only blanks may follow the closing quote before the separator or the line's end. For
        // "a""b" ;x with ';' from 0, the value is a"b and next is 8.
        const size_t after = PastBlanks(line, at + 1);
        if (after == length) return ListFieldEnd::LineEnd;
        if (line[after] != separator) break;
        next = after + 1;
        return ListFieldEnd::Separator;
      }
    }
    // An unclosed quote, or other text after the closing quote, leaves the value empty.
    value.clear();
    return ListFieldEnd::Unreadable;
  }
  // An unquoted field is searched from `start`, so its leading blanks stay in the value. On
  // LineEnd, `next` is left as it was.
  const size_t end = line.find(separator, start);
  if (end == wxString::npos) {
    value = line.Mid(start);
    return ListFieldEnd::LineEnd;
  }
  value = line.Mid(start, end - start);
  next = end + 1;
  return ListFieldEnd::Separator;
}
