#include "edit/StoredLineTable.h"

#include <algorithm>

namespace edit {

StoredLineTable::StoredLineTable(int rows, int columns)
    : wxGridStringTable(rows, columns), m_from(static_cast<size_t>(std::max(rows, 0)), nullptr) {}

const month_bytes::Line* StoredLineTable::FromOf(int row) const {
  return row >= 0 && static_cast<size_t>(row) < m_from.size() ? m_from[static_cast<size_t>(row)] : nullptr;
}

void StoredLineTable::SetFrom(int row, const month_bytes::Line* line) {
  if (row >= 0 && static_cast<size_t>(row) < m_from.size()) m_from[static_cast<size_t>(row)] = line;
}

bool StoredLineTable::InsertRows(size_t pos, size_t numRows) {
  if (!wxGridStringTable::InsertRows(pos, numRows)) return false;
  m_from.insert(m_from.begin() + static_cast<std::ptrdiff_t>(std::min(pos, m_from.size())), numRows, nullptr);
  return true;
}

bool StoredLineTable::AppendRows(size_t numRows) {
  if (!wxGridStringTable::AppendRows(numRows)) return false;
  m_from.insert(m_from.end(), numRows, nullptr);
  return true;
}

bool StoredLineTable::DeleteRows(size_t pos, size_t numRows) {
  if (!wxGridStringTable::DeleteRows(pos, numRows)) return false;
  // As the string table does: rows past the end are not there to go.
  if (pos < m_from.size())
    m_from.erase(m_from.begin() + static_cast<std::ptrdiff_t>(pos),
                 m_from.begin() + static_cast<std::ptrdiff_t>(std::min(pos + numRows, m_from.size())));
  return true;
}

}  // namespace edit
