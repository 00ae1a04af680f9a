#pragma once
// The grid list viewer's cells, read from the records the viewer holds: row r stands for record r
// of the shown list, its "Date" cell for the record's time and its "Contents" cell for the theme,
// the diary text (its lines parted by blanks) or both, a dash between the two. The grid keeps no copy of the texts: a row's fields
// are split when the grid first asks for one of its cells and kept while the row stays among the
// rows last asked for (the rows on screen). A cell edited in place shows its new text until the
// next fill, as a grid of its own texts did; nothing is stored.

#include <wx/arrstr.h>
#include <wx/grid.h>

#include <array>
#include <map>
#include <utility>

class Index;

class RecordListTable : public wxGridTableBase {
 public:
  enum class Contents { Theme, Diary, ThemeAndDiary };
  // "Thema", "Diary", anything else both, as the contents setting names them (exactly).
  static Contents ContentsOfSetting(const wxString& value);

  explicit RecordListTable(Index& index) : m_index(index) {}

  // The rows read from these records from now on; the grid's rows are appended by the caller. The
  // list is the viewer's own (all records or a search's), which outlives the grid and changes
  // only before the next call; edits in place are dropped.
  void ShowRecords(const wxArrayString& records, Contents contents);

  // The time of most columns among the records (a wide character counts two): the one the date
  // column must fit. Reads only each record's time; no row is split or cached.
  wxString WidestTime();

  int GetNumberRows() override { return m_rows; }
  int GetNumberCols() override { return m_cols; }
  wxString GetValue(int row, int col) override;
  void SetValue(int row, int col, const wxString& value) override;
  bool AppendRows(size_t count) override;
  bool DeleteRows(size_t pos, size_t count) override;
  bool AppendCols(size_t count) override;
  bool DeleteCols(size_t pos, size_t count) override;
  void SetColLabelValue(int col, const wxString& label) override;
  wxString GetColLabelValue(int col) override;

 private:
  static constexpr size_t kCachedRows = 256;  // well above the rows a screen shows
  struct SplitRow {
    int row = -1;
    wxString time;
    wxString contents;
  };
  // The fields of a row, split once while it stays cached (one place per row number modulo the
  // cache size, so the rows of one screen never push each other out).
  const SplitRow& Row(int row);
  // The grid told of rows or columns added at the end, or taken out (which drops the edits and
  // the cached rows, as rows move).
  bool Grow(int& count, size_t more, int message);
  bool Shrink(int& count, size_t pos, size_t fewer, int message);
  void Notify(int message, int first, int second = -1);
  void DropCache();

  Index& m_index;
  const wxArrayString* m_records = nullptr;
  Contents m_contents = Contents::ThemeAndDiary;
  int m_rows = 0;
  int m_cols = 0;
  std::array<wxString, 2> m_colLabels;
  std::array<SplitRow, kCachedRows> m_cache;
  std::map<std::pair<int, int>, wxString> m_edits;
};
