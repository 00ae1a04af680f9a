#pragma once
// The formats of export files and the texts that describe them. The export writes these formats;
// the import reads the text formats back, so the templates live here for both.
//
// A template is the layout of one record with variables ("$date", "$diary", ...) where the record's
// values go. A pattern is a template with each variable turned into the placeholder "%s"; the
// writer fills it with the record's values in order, each value inserted as it stands.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The ten fields of a stored record, as the export reads them and the import stores them.
struct RecordFields {
  wxString id, time, weather, theme, diary, key, position, image, imageorg, hyperlink;
};

// The key lines that build a record line of the fields (`Index::MakeRecordLine`).
wxArrayString RecordKeyLines(const RecordFields& f);

// The picture folder of an exchange file: the file's name (with its extension) with every "." turned
// into "_", then "_file" (diary.htm gives diary_htm_file). The export writes its pictures there and
// the import proposes it, so an exported file imports with its pictures.
wxString ExchangePictureFolderName(const wxString& filePath);
// That folder beside the file: the file's folder, a separator, the name above.
wxString ExchangePictureFolder(const wxString& filePath);

// The formats offered to the user, in the order of the format list.
wxArrayString ExportFormatNames();

// The template of a format; the empty text for a name that is not a format. "HTML_NonImage" (an
// "HTML" record without an original picture) is a format here but not offered.
wxString GetFormatTemplate(const wxString& formatName);

// The eleven variables, in the order in which patterns replace them.
const wxArrayString& FormatVariables();

// The template with every variable replaced by "%s".
wxString GetFormatPattern(const wxString& formatName);

// The separator of a "List" format's fields: ';' for "List-semicolon", ',' for "List-comma"; 0 for
// any other format.
wxChar ListSeparator(const wxString& formatName);

// A weather, picture or keyword field of a "List" line as the export writes it, and as spreadsheets
// write such a field: in double quotes, each double quote in it doubled, when it holds the separator
// or begins, after any blanks, with a double quote; else as it stands, so that a line without such a
// field is written as it always was.
wxString QuotedListField(const wxString& value, wxChar separator);

// How a field of a "List" line ends.
enum class ListFieldEnd { Separator, LineEnd, Unreadable };

// Reads the field of a "List" line that starts at `start` into `value`, as spreadsheets read it: a
// field that begins with a double quote, blanks allowed before it, is the text up to its closing
// quote with each doubled quote one, blanks allowed after it; any other field is the text up to the
// next separator, as it stands (a quote inside it is its own). A quoted field whose quote is not
// closed, or whose closing quote anything but blanks and the separator follows, cannot be read.
// `next` is the position after the separator that ends the field.
ListFieldEnd ReadListField(const wxString& line, size_t start, wxChar separator, wxString& value, size_t& next);

// A pattern cut once at its placeholders, then filled for record after record.
class FilledPattern {
 public:
  explicit FilledPattern(const wxString& pattern);
  // Appends the pattern to `out` with the values in place of its placeholders, in order; a
  // placeholder without a value stays empty, values beyond the placeholders are not used.
  void AppendFilled(const std::vector<wxString>& values, wxString& out) const;

 private:
  std::vector<wxString> m_pieces;  // the text around the placeholders: one more than placeholders
};
