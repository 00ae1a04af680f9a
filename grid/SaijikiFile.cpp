#include "grid/SaijikiFile.h"

#include "engine/DateLabels.h"
#include "engine/MonthBytes.h"
#include "engine/RecordFormat.h"

#include <algorithm>
#include <cstddef>
#include <utility>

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

namespace {

bool ComesBefore(const wxString& a, const wxString& b) { return a.Cmp(b) < 0; }

std::string Utf8Of(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

// The version-2 lines of the period's cells that hold more than line breaks, sorted.
std::vector<wxString> PeriodLines(int startYear, int years, const SaijikiPeriod& cells) {
  std::vector<wxString> lines;
  const int shown = std::min<int>(std::max(years, 0), static_cast<int>(cells.size()));
  for (int column = 0; column < shown; ++column) {
    for (int month = 1; month <= 12; ++month) {
      const wxString& text = cells[static_cast<size_t>(column)][static_cast<size_t>(month - 1)];
      wxString visible = WithLfBreaks(text);
      visible.Replace("\n", wxEmptyString);
      if (visible.empty()) continue;
      lines.push_back(EncodeSaijikiLine(startYear + column, month, text));
    }
  }
  std::sort(lines.begin(), lines.end(), ComesBefore);
  return lines;
}

}  // namespace

SaijikiSave PlanSaijikiSave(const wxArrayString& heldLines, const std::vector<std::string>& heldBytes, int startYear,
                            int years, const SaijikiPeriod& cells) {
  const auto heldBefore = [&heldLines](size_t a, size_t b) { return ComesBefore(heldLines[a], heldLines[b]); };
  std::vector<size_t> kept;    // the held lines of other years
  std::vector<size_t> period;  // those of the shown years, whose bytes a cell left alone goes out with
  for (size_t i = 0; i < heldLines.size(); ++i) {
    const int year = ReadSaijikiYearMonth(heldLines[i]).year;
    (year < startYear || year - startYear >= years ? kept : period).push_back(i);
  }
  // The held lines are in the file's order, which a save leaves sorted: then only the period's few
  // lines need sorting, and a merge puts them among the others. Alike lines (only their bytes tell
  // them apart) stay in the file's order.
  if (!std::is_sorted(kept.begin(), kept.end(), heldBefore)) std::stable_sort(kept.begin(), kept.end(), heldBefore);

  SaijikiSave save;
  save.added = PeriodLines(startYear, years, cells);
  std::vector<bool> served(heldLines.size(), false);
  for (const wxString& line : save.added) {
    // A cell's text is unchanged where a held line of its year has it: the later such line's bytes.
    size_t from = heldLines.size();
    for (size_t i : period)
      if (!served[i] && i < heldBytes.size() && heldLines[i] == line) from = i;
    if (from < heldLines.size()) {
      served[from] = true;
      save.addedBytes.push_back(heldBytes[from]);
    } else {
      save.addedBytes.push_back(Utf8Of(line));
    }
  }

  save.lines.reserve(kept.size() + save.added.size());
  auto next = kept.begin();
  for (size_t added = 0; added < save.added.size(); ++added) {
    for (; next != kept.end() && !ComesBefore(save.added[added], heldLines[*next]); ++next)
      save.lines.push_back({false, *next});
    save.lines.push_back({true, added});
  }
  for (; next != kept.end(); ++next) save.lines.push_back({false, *next});
  return save;
}

wxArrayString SaijikiSave::Texts(const wxArrayString& heldLines) const {
  wxArrayString texts;
  texts.Alloc(lines.size());
  for (const Line& line : lines) texts.Add(line.added ? added[line.place] : heldLines[line.place]);
  return texts;
}

bool SaijikiSave::Write(const wxArrayString& heldLines, const std::vector<std::string>& heldBytes,
                        const std::function<bool(const std::string&)>& write) const {
  const size_t kPiece = 1 << 20;
  std::string piece;
  piece.reserve(kPiece);
  for (const Line& line : lines) {
    if (line.added) {
      piece += addedBytes[line.place];
    } else if (line.place < heldBytes.size()) {
      piece += heldBytes[line.place];
    } else {
      piece += Utf8Of(heldLines[line.place]);
    }
    piece += '\n';
    if (piece.size() >= kPiece) {
      if (!write(piece)) return false;
      piece.clear();
    }
  }
  return piece.empty() || write(piece);
}

void SaijikiSave::Take(wxArrayString& heldLines, std::vector<std::string>& heldBytes) {
  wxArrayString texts;
  texts.Alloc(lines.size());
  std::vector<std::string> bytes;
  bytes.reserve(lines.size());
  for (const Line& line : lines) {
    texts.Add(wxString());
    if (line.added) {
      texts.Last().swap(added[line.place]);
      bytes.push_back(std::move(addedBytes[line.place]));
    } else {
      texts.Last().swap(heldLines[line.place]);
      if (line.place < heldBytes.size()) {
        bytes.push_back(std::move(heldBytes[line.place]));
      } else {
        bytes.push_back(Utf8Of(texts.Last()));
      }
    }
  }
  heldLines.swap(texts);
  heldBytes.swap(bytes);
}

wxArrayString MergeSaijikiSave(const wxArrayString& heldLines, int startYear, int years, const SaijikiPeriod& cells) {
  return PlanSaijikiSave(heldLines, {}, startYear, years, cells).Texts(heldLines);
}

bool SaijikiCellsDifferFromHeld(const wxArrayString& heldLines, int startYear, int years, const SaijikiPeriod& cells) {
  // Both sides as a save would write them, so that only what the user changed tells them apart; the
  // lines of other years are the same on both sides.
  return PeriodLines(startYear, years, cells) !=
         PeriodLines(startYear, years, ReadSaijikiPeriod(heldLines, startYear, years));
}

bool ReadSaijikiFile(const wxString& path, wxArrayString& lines, std::vector<std::string>& bytes) {
  lines.clear();
  bytes.clear();
  // The month files' reader: the same lines, each with its own bytes.
  month_bytes::Lines read;
  if (!month_bytes::ReadLines(path, read)) return false;
  lines.Alloc(read.size());
  bytes.reserve(read.size());
  for (month_bytes::Line& line : read) {
    // Moved, not copied: a line may be long.
    lines.Add(wxString());
    lines.Last().swap(line.text);
    bytes.push_back(std::move(line.bytes));
  }
  return true;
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
