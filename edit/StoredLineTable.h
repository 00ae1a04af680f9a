#pragma once
// The record edit frame's grid table: the rows' texts, and beside each row the stored line (of the
// period as read, with its own bytes) that the row was read from, with the fingerprint of the texts
// it was filled with then (edit::FingerprintOf). They go with their row through every insertion and
// removal of rows, whoever makes them, so that a save keeps a record's bytes from its own stored
// line, never from another line that reads alike, and knows a row edited since.

#include "engine/MonthBytes.h"

#include <wx/grid.h>

#include <vector>

namespace edit {

class StoredLineTable : public wxGridStringTable {
 public:
  StoredLineTable(int rows, int columns);

  // What a row was read from: its stored line (null for none) and the fingerprint of its texts then.
  struct Source {
    const month_bytes::Line* line = nullptr;
    size_t fingerprint = 0;
  };
  // A row's source (none for a row out of range).
  Source SourceOf(int row) const;
  void SetSource(int row, const Source& source);

  bool InsertRows(size_t pos = 0, size_t numRows = 1) override;
  bool AppendRows(size_t numRows = 1) override;
  bool DeleteRows(size_t pos = 0, size_t numRows = 1) override;

 private:
  std::vector<Source> m_sources;
};

}  // namespace edit
