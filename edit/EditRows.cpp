/*
 * Converts between a record line and the ten texts of a grid row, then plans sort orders and
 * month-file saves. StoredFields reads each column's field by name, and ShownRow turns the id,
 * keywords and weather code into display text. RowReader reverses the keyword and weather changes
 * and rebuilds a line through KeyLinesOfRow, whose key order differs from the column order. Find
 * and replace treats a cell either as plain text or as comma-separated keyword items. PlanSave
 * checks every record's time against the period before it builds any write.
 */
#include "edit/EditRows.h"

#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

namespace edit {

namespace {

// The record field of each column.
// Wide literals: a narrow name would be converted through the C library for every field read.
const wchar_t* const kFieldNames[kColumnCount] = {L"id",  L"time",      L"weather",  L"theme", L"diary",
                                                  L"key", L"hyperlink", L"position", L"image", L"imageorg"};

// The column of each record field, in stored order, which differs from the column order at the
// hyperlink.
const Column kColumnOfKey[record::kRecordKeyCount] = {kId,      kTime,     kWeather, kTheme,    kDiary,
                                                      kKeyword, kPosition, kImage,   kImageOrg, kHyperlink};

// Built once so the Replace and Find calls below do not construct it on each call.
const wxString kItemEnd(record::kItemEnd);

}  // namespace

RowTexts StoredFields(Index& index, const wxString& recordLine) {
  RowTexts row;
  // kFieldNames must stay in the order of the Column enum, since the column index picks the field
  // name.
  for (int column = 0; column < kColumnCount; ++column) row[column] = index.GetRecordField(recordLine, kFieldNames[column]);
  return row;
}

wxString ShownId(Index& index, const wxString& recordLine) {
  return record::ShownId(index.GetRecordField(recordLine, "id"));
}

size_t FingerprintOf(const RowTexts& row) {
  // Seeded with the count; each text's hash is folded in together with shifts of the running
  // value, so equal rows always agree and swapping two texts generally changes the result.
  size_t fingerprint = row.size();
  for (const wxString& text : row) {
    const size_t hash = std::hash<std::wstring_view>()(std::wstring_view(text.wc_str(), text.length()));
    fingerprint ^= hash + 0x9e3779b97f4a7c15ULL + (fingerprint << 6) + (fingerprint >> 2);
  }
  return fingerprint;
}

RowTexts ShownRow(Index& index, const wxString& recordLine) {
  RowTexts row = StoredFields(index, recordLine);
  row[kId] = record::ShownId(row[kId]);
  row[kKeyword].Replace(kItemEnd, L",");
  // An empty code skips the lookup and stays empty.
  row[kWeather] = row[kWeather].empty() ? wxString() : index.GetWeatherName(row[kWeather]);
  return row;
}

// The weather names are fetched once here; m_index is held by reference, so the reader must not
// outlive the index.
RowReader::RowReader(Index& index) : m_index(index), m_weathers(WeatherNames::Of(index.m_localeDir)) {}

RowTexts RowReader::StoredRow(const RowTexts& shown) const {
  RowTexts stored = shown;
  stored[kKeyword].Replace(L",", kItemEnd);
  // Every column other than keywords and weather passes through unchanged.
  stored[kWeather] = m_weathers->CodeOf(shown[kWeather]);
  return stored;
}

wxString RowReader::RecordOfRow(const RowTexts& shown) const {
  return m_index.MakeRecordLine(KeyLinesOfRow(StoredRow(shown)));
}

wxString LineShownAs(Index& index, const RowReader& reader, const wxArrayString& lines, const wxString& rowLine) {
  for (const wxString& line : lines)
    if (record::SameLine(reader.RecordOfRow(ShownRow(index, line)), rowLine)) return line;
  return wxString();
}

wxArrayString KeyLinesOfRow(const RowTexts& stored) {
  record::RecordValues values;
  // Key k takes column kColumnOfKey[k]; for example, key 6 reads column kPosition, not kHyperlink.
  for (int key = 0; key < record::kRecordKeyCount; ++key) values[key] = stored[kColumnOfKey[key]];
  return record::KeyLines(values);
}

// ---- find and replace ----

bool CellHolds(Unit unit, const wxString& cell, const wxString& search) {
  // Returned early, since an empty text would otherwise be found in every cell.
  if (search.empty()) return false;
  if (unit == Unit::Text) return cell.Find(search) != wxNOT_FOUND;
  wxString items = cell;
  // Commas become item ends and the search gets one too. For cell "rain,snow," the search "ow"
  // matches the end of an item, while "sn" does not.
  items.Replace(",", kItemEnd);
  return items.Find(search + kItemEnd) != wxNOT_FOUND;
}

bool ReplaceInCell(Unit unit, wxString& cell, const wxString& search, const wxString& replacement) {
  if (!CellHolds(unit, cell, search)) return false;
  if (unit == Unit::Text) {
    cell.Replace(search, replacement);
    return true;
  }
  wxString items = cell;
  items.Replace(",", kItemEnd);
  // Example: in "rain,snow,", searching "snow" with replacement "ice" gives "rain,ice,". With an
  // empty replacement the item and its end both go, leaving "rain,".
  items.Replace(search + kItemEnd, replacement.empty() ? wxString() : replacement + kItemEnd);
  items.Replace(kItemEnd, ",");
  cell = items;
  return true;
}

// ---- sort ----

wxString IdSortKey(Index& index, const wxString& recordLine) {
  wxString id = index.GetRecordField(recordLine, "id");
  id.Replace("ID:", "");
  // Right-aligned to ten places, so comparing texts orders numbers: id 7 gives "         7", which
  // sorts before "        12".
  return wxString::Format("%10d", record::ReadLeadingNumber(id));
}

std::vector<size_t> SortOrder(Index& index, const wxArrayString& records, bool byId) {
  if (!byId) return index.RecordTimeOrder(records);
  // The position is kept beside its key text, so a key holding "," cannot pick another record.
  std::vector<std::pair<wxString, size_t>> keys;
  keys.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i)
    keys.emplace_back(IdSortKey(index, records[i]) + "," + wxString::Format("%zu", i) + ",", i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
  std::vector<size_t> order;
  order.reserve(keys.size());
  for (const auto& key : keys) order.push_back(key.second);
  return order;
}

// ---- save ----

wxString MonthFileOfTime(Index& index, const wxString& time) {
  long number = 0;
  // number is only an out-parameter; whether DateToNumber succeeds decides if a name is returned.
  return index.DateToNumber(time, number) ? record::MonthFileNameOfTime(time) : wxString();
}

bool TimeInPeriod(Index& index, const wxString& time, const wxString& period, bool monthMode) {
  const wxString name = MonthFileOfTime(index, time);
  // An empty name fails in both modes. In year mode, the year taken from the month file's name
  // must equal the period.
  return !name.empty() && (monthMode ? name == period : index.GetYearOf(name) == period);
}

namespace {

// Puts the positions of a month's records in the time order every month file is written in: a row
// whose time changed within its month takes its place there, whatever the grid's order.
void PutInTimeOrder(Index& index, const wxArrayString& records, MonthWrite& month) {
  std::vector<size_t> ordered;
  ordered.reserve(month.records.size());
  const std::vector<size_t> order = record::TimeOrder(
      month.records.size(), [&](size_t i) { return index.GetRecordField(records[month.records[i]], "time"); });
  for (size_t position : order) ordered.push_back(month.records[position]);
  month.records.swap(ordered);
}

}  // namespace

SavePlan PlanSave(Index& index, const wxArrayString& records, const wxString& period, bool monthMode,
                  const wxArrayString& periodFiles) {
  SavePlan plan;
  if (monthMode) {
    for (size_t i = 0; i < records.size(); ++i) {
      const wxString time = index.GetRecordField(records[i], "time");
      // The first record outside the month stops the plan with writes still empty, so nothing is
      // saved.
      if (!TimeInPeriod(index, time, period, true)) {
        plan.refusedRecord = static_cast<int>(i);
        plan.refusedTime = time;
        return plan;
      }
    }
    MonthWrite month{period, index.RecordTimeOrder(records), true};
    plan.writes.push_back(std::move(month));
    return plan;
  }

  std::map<wxString, MonthWrite> months;
  // Each loaded file is seeded with no records, so a month whose records have all left it is still
  // written, emptied.
  for (const wxString& name : periodFiles) months[name] = {name, {}, true};
  for (size_t i = 0; i < records.size(); ++i) {
    const wxString time = index.GetRecordField(records[i], "time");
    if (!TimeInPeriod(index, time, period, false)) {
      plan.refusedRecord = static_cast<int>(i);
      plan.refusedTime = time;
      return plan;
    }
    const wxString name = MonthFileOfTime(index, time);
    auto found = months.find(name);
    // A month not among periodFiles is added with registered false.
    if (found == months.end()) found = months.emplace(name, MonthWrite{name, {}, false}).first;
    found->second.records.push_back(i);
  }
  // std::map iterates in name order, so the writes come in ascending month-file order; the
  // moved-from entries are not used again.
  for (auto& month : months) {
    PutInTimeOrder(index, records, month.second);
    plan.writes.push_back(std::move(month.second));
  }
  return plan;
}

wxArrayString LinesOf(const MonthWrite& month, const wxArrayString& records) {
  wxArrayString lines;
  lines.reserve(month.records.size());
  // The positions index records directly, so they must come from a plan built over this same
  // array.
  for (size_t i : month.records) lines.Add(records[i]);
  return lines;
}

wxArrayString MonthFilesOfYear(Index& index, const wxArrayString& monthFiles, const wxString& year) {
  wxArrayString names;
  for (const wxString& name : monthFiles)
    if (index.GetYearOf(name) == year) names.Add(name);
  return names;
}

}  // namespace edit
