/*
 * Keeps one Source per grid row beside wxGridStringTable's texts. Each row insertion, append or
 * removal lets the base table act first, and changes the sources only when it succeeds, so row i's
 * source stays at index i. SourceOf and SetSource treat an out-of-range row as having an empty
 * Source and ignore the write.
 */
#include "edit/StoredLineTable.h"

#include <algorithm>

namespace edit {

// A negative row count gives an empty source list, not a huge size_t-converted size.
StoredLineTable::StoredLineTable(int rows, int columns)
    : wxGridStringTable(rows, columns), m_sources(static_cast<size_t>(std::max(rows, 0))) {}

StoredLineTable::Source StoredLineTable::SourceOf(int row) const {
  return row >= 0 && static_cast<size_t>(row) < m_sources.size() ? m_sources[static_cast<size_t>(row)] : Source();
}

void StoredLineTable::SetSource(int row, const Source& source) {
  if (row >= 0 && static_cast<size_t>(row) < m_sources.size()) m_sources[static_cast<size_t>(row)] = source;
}

bool StoredLineTable::InsertRows(size_t pos, size_t numRows) {
  // The sources change only after the base succeeds, so a refused change leaves both lists the
  // same length.
  if (!wxGridStringTable::InsertRows(pos, numRows)) return false;
  // The position is clamped to the list's size, so inserting past the end appends.
  m_sources.insert(m_sources.begin() + static_cast<std::ptrdiff_t>(std::min(pos, m_sources.size())), numRows, Source());
  return true;
}

bool StoredLineTable::AppendRows(size_t numRows) {
  if (!wxGridStringTable::AppendRows(numRows)) return false;
  m_sources.insert(m_sources.end(), numRows, Source());
  return true;
}

bool StoredLineTable::DeleteRows(size_t pos, size_t numRows) {
  if (!wxGridStringTable::DeleteRows(pos, numRows)) return false;
  // As the string table does: rows past the end are not there to go.
  if (pos < m_sources.size())
    m_sources.erase(m_sources.begin() + static_cast<std::ptrdiff_t>(pos),
                    m_sources.begin() + static_cast<std::ptrdiff_t>(std::min(pos + numRows, m_sources.size())));
  return true;
}

}  // namespace edit
