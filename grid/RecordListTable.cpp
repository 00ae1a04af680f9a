/*
 * Serves the cells of a grid from a list of records that the table points to but does not copy.
 * GetValue returns an in-place edit first; otherwise Row splits the record's time and contents and
 * keeps them in a fixed cache of slots. Row and column counts change only through Grow and Shrink,
 * which tell the attached grid view.
 */
#include "grid/RecordListTable.h"

#include "engine/Index.h"
#include "engine/RecordFormat.h"
#include "grid/GridTables.h"

#include <algorithm>

namespace {

// Between a record's theme and its diary text on the one line of a "Contents" cell.
const wxString kThemeApart = wxString::FromUTF8(" \xE2\x80\x94 ");

}  // namespace

RecordListTable::Contents RecordListTable::ContentsOfSetting(const wxString& value) {
  if (value == "Thema") return Contents::Theme;
  if (value == "Diary") return Contents::Diary;
  return Contents::ThemeAndDiary;
}

void RecordListTable::ShowRecords(const wxArrayString& records, Contents contents) {
  // Only the address is kept, so the list must stay alive and unchanged while the grid reads from
  // it.
  m_records = &records;
  m_contents = contents;
  m_edits.clear();
  // The cached slots hold fields split from the previous list's rows.
  DropCache();
}

void RecordListTable::DropCache() {
  for (SplitRow& slot : m_cache) slot.row = -1;
}

const RecordListTable::SplitRow& RecordListTable::Row(int row) {
  // Each row has one slot, its number modulo 256: rows 5 and 261 share slot 5, so reading row 261
  // overwrites row 5's fields.
  SplitRow& slot = m_cache[static_cast<size_t>(row) % kCachedRows];
  if (slot.row == row) return slot;
  const wxString& line = (*m_records)[row];
  slot.row = row;
  slot.time = m_index.GetRecordField(line, "time");
  const wxString theme = m_contents != Contents::Diary ? m_index.GetRecordField(line, "theme") : wxString();
  wxString diary;
  if (m_contents != Contents::Theme) {
    diary = m_index.GetRecordField(line, "diary");
    // The cell is one line: the diary's own lines are parted by a blank, as words are.
    diary.Replace(wxString(record::kLineBreak), " ");
  }
  slot.contents = ThemeThenDiary(theme, diary, kThemeApart);
  return slot;
}

wxString RecordListTable::WidestTime() {
  wxString widest;
  size_t widestColumns = 0;
  if (!m_records) return widest;
  for (const wxString& line : *m_records) {
    const wxString time = m_index.GetRecordField(line, "time");
    size_t columns = 0;
    // For example, ten ASCII characters give 10 columns, while eight ASCII characters and two wide
    // ones give 12.
    for (const wxUniChar c : time) columns += c.IsAscii() ? 1 : 2;
    // The comparison is strict, so among times of equal width the first one found is kept.
    if (columns > widestColumns) {
      widestColumns = columns;
      widest = time;
    }
  }
  return widest;
}

wxString RecordListTable::GetValue(int row, int col) {
  if (!m_edits.empty()) {
    const auto edited = m_edits.find({row, col});
    if (edited != m_edits.end()) return edited->second;
  }
  // Only columns 0 and 1 have values; every other cell reads as empty.
  if (!m_records || row < 0 || row >= static_cast<int>(m_records->size()) || col < 0 || col > 1) return wxString();
  const SplitRow& fields = Row(row);
  return col == 0 ? fields.time : fields.contents;
}

// The edit is kept only in m_edits and is never written back to the records.
void RecordListTable::SetValue(int row, int col, const wxString& value) { m_edits[{row, col}] = value; }

void RecordListTable::Notify(int message, int first, int second) {
  if (!GetView()) return;
  wxGridTableMessage note(this, message, first, second);
  GetView()->ProcessTableMessage(note);
}

bool RecordListTable::Grow(int& count, size_t more, int message) {
  count += static_cast<int>(more);
  Notify(message, static_cast<int>(more));
  return true;
}

bool RecordListTable::Shrink(int& count, size_t pos, size_t fewer, int message) {
  // A position at or past the end changes nothing and reports failure; otherwise the count is
  // clipped, so 10 rows with pos 8 and fewer 5 remove 2.
  if (pos >= static_cast<size_t>(count)) return false;
  fewer = std::min(fewer, static_cast<size_t>(count) - pos);
  count -= static_cast<int>(fewer);
  // Rows shift once some are removed, so edits and cached fields keyed by row number would land on
  // the wrong cells.
  m_edits.clear();
  DropCache();
  Notify(message, static_cast<int>(pos), static_cast<int>(fewer));
  return true;
}

bool RecordListTable::AppendRows(size_t count) { return Grow(m_rows, count, wxGRIDTABLE_NOTIFY_ROWS_APPENDED); }

bool RecordListTable::DeleteRows(size_t pos, size_t count) {
  return Shrink(m_rows, pos, count, wxGRIDTABLE_NOTIFY_ROWS_DELETED);
}

bool RecordListTable::AppendCols(size_t count) { return Grow(m_cols, count, wxGRIDTABLE_NOTIFY_COLS_APPENDED); }

bool RecordListTable::DeleteCols(size_t pos, size_t count) {
  return Shrink(m_cols, pos, count, wxGRIDTABLE_NOTIFY_COLS_DELETED);
}

void RecordListTable::SetColLabelValue(int col, const wxString& label) {
  if (col >= 0 && col < static_cast<int>(m_colLabels.size())) m_colLabels[col] = label;
}

// Stored labels exist only for columns 0 and 1; other columns take the base class's label.
wxString RecordListTable::GetColLabelValue(int col) {
  if (col >= 0 && col < static_cast<int>(m_colLabels.size())) return m_colLabels[col];
  return wxGridTableBase::GetColLabelValue(col);
}
