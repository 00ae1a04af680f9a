#include "grid/SaijikiFile.h"

#include "engine/DateLabels.h"
#include "engine/RecordFormat.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

namespace {

// The two line versions and the field delimiter of each.
enum class LineVersion { Other, V1, V2 };

LineVersion VersionOf(const wxString& line) {
  if (line.empty()) return LineVersion::Other;
  if (line[0] == '1') return LineVersion::V1;
  if (line[0] == '2') return LineVersion::V2;
  return LineVersion::Other;
}

const wxString kV1Delimiter(record::kFieldEnd);
const wxString kV2Delimiter(",");

const wxString kEscapedBreak("<br>");
const wxString kEscapedComma("<comma>");

// Every line break, whatever its form, as one LF.
wxString WithLfBreaks(const wxString& text) {
  wxString result = text;
  result.Replace("\r\n", "\n");
  result.Replace("\r", "\n");
  return result;
}

}  // namespace

wxString GetSaijikiDate(Index& index, const wxString& line) {
  switch (VersionOf(line)) {
    case LineVersion::V1: return index.GetToken(line, kV1Delimiter, 1);
    case LineVersion::V2: return index.GetToken(line, kV2Delimiter, 1);
    case LineVersion::Other: break;
  }
  return wxString();
}

wxString DecodeSaijikiText(Index& index, const wxString& line) {
  wxString text;
  switch (VersionOf(line)) {
    case LineVersion::V1:
      text = index.GetToken(line, kV1Delimiter, 2);
      text.Replace(wxString(record::kLineBreak), "\n");
      break;
    case LineVersion::V2:
      text = index.GetToken(line, kV2Delimiter, 2);
      text.Replace(kEscapedBreak, "\n");
      text.Replace(kEscapedComma, ",");
      break;
    case LineVersion::Other: break;
  }
  return text;
}

wxString EncodeSaijikiLine(int year, int month, const wxString& text) {
  wxString escaped = WithLfBreaks(text);
  escaped.Replace("\n", kEscapedBreak);
  escaped.Replace(",", kEscapedComma);
  const wxString head = month <= 9 ? wxString::Format("2,%d/0%d,", year, month) : wxString::Format("2,%d/%d,", year, month);
  return head + escaped + ",";
}

SaijikiYearMonth ReadSaijikiYearMonth(Index& index, const wxString& line) {
  const wxString date = GetSaijikiDate(index, line);
  const record::YearMonthDay numbers = record::ReadYearMonthDay(date);
  SaijikiYearMonth result;
  result.year = numbers.year;
  result.month = numbers.month;
  return result;
}

SaijikiPeriod ReadSaijikiPeriod(Index& index, const wxArrayString& lines, int startYear, int years) {
  SaijikiPeriod period(static_cast<size_t>(std::max(years, 0)));
  for (const wxString& line : lines) {
    const SaijikiYearMonth date = ReadSaijikiYearMonth(index, line);
    if (date.year < startYear || date.year - startYear >= years || date.month < 1 || date.month > 12) continue;
    period[static_cast<size_t>(date.year - startYear)][static_cast<size_t>(date.month - 1)] =
        DecodeSaijikiText(index, line);
  }
  return period;
}

wxArrayString MergeSaijikiSave(Index& index, const wxArrayString& heldLines, int startYear, int years,
                               const SaijikiPeriod& cells) {
  wxArrayString merged;
  for (const wxString& line : heldLines) {
    const int year = ReadSaijikiYearMonth(index, line).year;
    if (year < startYear || year - startYear >= years) merged.Add(line);
  }
  const int shown = std::min<int>(std::max(years, 0), static_cast<int>(cells.size()));
  for (int column = 0; column < shown; ++column) {
    for (int month = 1; month <= 12; ++month) {
      const wxString& text = cells[static_cast<size_t>(column)][static_cast<size_t>(month - 1)];
      wxString visible = WithLfBreaks(text);
      visible.Replace("\n", wxEmptyString);
      if (visible.empty()) continue;
      merged.Add(EncodeSaijikiLine(startYear + column, month, text));
    }
  }
  std::sort(merged.begin(), merged.end(), [](const wxString& a, const wxString& b) { return a.Cmp(b) < 0; });
  return merged;
}

wxString JoinSaijikiLines(const wxArrayString& lines) {
  wxString text;
  for (const wxString& line : lines) text << line << '\n';
  return text;
}

wxString GetEraYearLabel(Index& index, const wxString& eraList, int year) {
  const int items = index.CountTokens(eraList, ",");
  for (int i = 0; i < items; ++i) {
    const wxString item = index.GetToken(eraList, ",", i);
    if (item.empty()) continue;
    const int firstYear = record::ReadLeadingNumber(index.GetToken(item, ":", 0));
    if (firstYear > year) continue;
    wxString label = index.GetToken(item, ":", 1) + JapaneseYearLabel(year - firstYear + 1);
    if (year == firstYear) label.Replace(wxString::FromUTF8("1年"), wxString::FromUTF8("元年"));
    return label;
  }
  return wxString();
}

bool IsUnreadableInPlace(const wxString& path) {
  if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY)) return false;
  if (!wxFileName::FileExists(path)) return true;
  wxLogNull quiet;
  wxFile file;
  return !file.Open(path, wxFile::read);
}
