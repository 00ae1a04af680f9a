#include "grid/SaijikiFile.h"

#include "engine/DateLabels.h"
#include "engine/LoadSave.h"
#include "engine/RecordFormat.h"

#include <algorithm>
#include <map>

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

wxString GetSaijikiDate(const wxString& line) {
  switch (VersionOf(line)) {
    case LineVersion::V1: return record::GetToken(line, kV1Delimiter, 1);
    case LineVersion::V2: return record::GetToken(line, kV2Delimiter, 1);
    case LineVersion::Other: break;
  }
  return wxString();
}

wxString DecodeSaijikiText(const wxString& line) {
  wxString text;
  switch (VersionOf(line)) {
    case LineVersion::V1:
      text = record::GetToken(line, kV1Delimiter, 2);
      text.Replace(wxString(record::kLineBreak), "\n");
      break;
    case LineVersion::V2:
      text = record::GetToken(line, kV2Delimiter, 2);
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

SaijikiYearMonth ReadSaijikiYearMonth(const wxString& line) {
  const wxString date = GetSaijikiDate(line);
  const record::YearMonthDay numbers = record::ReadYearMonthDay(date);
  SaijikiYearMonth result;
  result.year = numbers.year;
  result.month = numbers.month;
  return result;
}

SaijikiPeriod ReadSaijikiPeriod(const wxArrayString& lines, int startYear, int years) {
  SaijikiPeriod period(static_cast<size_t>(std::max(years, 0)));
  for (const wxString& line : lines) {
    const SaijikiYearMonth date = ReadSaijikiYearMonth(line);
    if (date.year < startYear || date.year - startYear >= years || date.month < 1 || date.month > 12) continue;
    period[static_cast<size_t>(date.year - startYear)][static_cast<size_t>(date.month - 1)] =
        DecodeSaijikiText(line);
  }
  return period;
}

wxArrayString MergeSaijikiSave(const wxArrayString& heldLines, int startYear, int years, const SaijikiPeriod& cells) {
  wxArrayString merged;
  for (const wxString& line : heldLines) {
    const int year = ReadSaijikiYearMonth(line).year;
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

bool SaijikiCellsDifferFromHeld(const wxArrayString& heldLines, int startYear, int years, const SaijikiPeriod& cells) {
  // Both sides as a save would write them, so that only what the user changed tells them apart.
  return MergeSaijikiSave(heldLines, startYear, years, cells) !=
         MergeSaijikiSave(heldLines, startYear, years, ReadSaijikiPeriod(heldLines, startYear, years));
}

bool ReadSaijikiFile(const wxString& path, wxArrayString& lines, std::vector<std::string>& bytes) {
  lines.clear();
  bytes.clear();
  std::string content;
  if (!LoadSave::ReadFileBytes(path, content)) return false;
  // CR and LF never occur inside a multi-byte sequence, so the byte lines are the text lines.
  size_t start = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (start < content.size()) {
    const size_t end = std::min(content.find_first_of("\r\n", start), content.size());
    if (end > start) {
      bytes.push_back(content.substr(start, end - start));
      lines.Add(LoadSave::DecodeBytes(bytes.back(), true));
    }
    start = end + (content.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return true;
}

std::vector<std::string> SaijikiLineBytes(const wxArrayString& lines, const wxArrayString& heldLines,
                                          const std::vector<std::string>& heldBytes) {
  std::map<wxString, std::vector<const std::string*>> asRead;
  for (size_t i = 0; i < heldLines.size() && i < heldBytes.size(); ++i) asRead[heldLines[i]].push_back(&heldBytes[i]);
  std::vector<std::string> result;
  result.reserve(lines.size());
  for (const wxString& line : lines) {
    const auto found = asRead.find(line);
    if (found == asRead.end() || found->second.empty()) {
      const wxScopedCharBuffer utf8 = line.utf8_str();
      result.emplace_back(utf8.data(), utf8.length());
      continue;
    }
    result.push_back(*found->second.back());
    found->second.pop_back();
  }
  return result;
}

std::string JoinSaijikiLines(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content.append(line).push_back('\n');
  return content;
}

wxString GetEraYearLabel(const wxString& eraList, int year) {
  const int items = record::CountTokens(eraList, ",");
  for (int i = 0; i < items; ++i) {
    const wxString item = record::GetToken(eraList, ",", i);
    if (item.empty()) continue;
    const int firstYear = record::ReadLeadingNumber(record::GetToken(item, ":", 0));
    if (firstYear > year) continue;
    wxString label = record::GetToken(item, ":", 1) + JapaneseYearLabel(year - firstYear + 1);
    if (year == firstYear) label.Replace(wxString::FromUTF8("1年"), wxString::FromUTF8("元年"));
    return label;
  }
  return wxString();
}
