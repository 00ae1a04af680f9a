#pragma once
// The record edit frame's grid table: the rows' texts, and beside each row the stored line (of the
// period as read, with its own bytes) that the row was read from. That line goes with its row
// through every insertion and removal of rows, whoever makes them, so that a save keeps a record's
// bytes from its own stored line, never from another line that reads alike.

#include "engine/MonthBytes.h"

#include <wx/grid.h>

#include <vector>

namespace edit {

class StoredLineTable : public wxGridStringTable {
 public:
  StoredLineTable(int rows, int columns);

  // The stored line of a row; null for a row read from none (or out of range).
  const month_bytes::Line* FromOf(int row) const;
  void SetFrom(int row, const month_bytes::Line* line);

  bool InsertRows(size_t pos = 0, size_t numRows = 1) override;
  bool AppendRows(size_t numRows = 1) override;
  bool DeleteRows(size_t pos = 0, size_t numRows = 1) override;

 private:
  std::vector<const month_bytes::Line*> m_from;
};

}  // namespace edit
