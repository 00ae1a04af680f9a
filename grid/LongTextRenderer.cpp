#include "grid/LongTextRenderer.h"

#include <wx/dc.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace {

constexpr size_t kShortText = 64;  // characters measured at first; most cells end here

long g_layouts = 0;
unsigned long long g_charactersLaidOut = 0;

// The first start of `text` of 64, 128, 256... characters that is wider than `reach` pixels, and
// its width; the whole length and no width when no start shorter than the text is (the whole text
// is not measured then). The characters measured are added to `measured` where it is given.
struct MeasuredStart {
  size_t length;
  int width;
};
MeasuredStart StartWiderThan(const wxDC& dc, const wxString& text, int reach,
                             unsigned long long* measured = nullptr) {
  for (size_t length = kShortText; length < text.length(); length *= 2) {
    if (measured) *measured += length;
    const int width = dc.GetTextExtent(text.Left(length)).x;
    if (width > reach) return {length, width};
  }
  return {text.length(), -1};
}

// The width of the grid's columns from `col` to the last: the most that a cell's text can show
// across, running into every cell after it.
int WidthToGridEnd(const wxGrid& grid, int col) {
  int width = 0;
  for (int column = col; column < grid.GetNumberCols(); ++column) width += grid.GetColSize(column);
  return width;
}

// Where wx's string renderer draws a text too wide for the grid in a cell that may overflow: the
// rectangle it draws the text in (the cell's inner part widened over the empty cells after it, up
// to the first that holds text), the columns it draws into after the cell's own, and how many
// columns the cell spans. Step for step wx's own walk, with a text that no width reaches.
struct Overflow {
  wxRect rect;
  int columns = 0;
  int spannedColumns = 1;
};
Overflow OverflowOfLongText(const wxGrid& grid, const wxGridCellAttr& attr, const wxRect& rectCell, int row,
                            int col) {
  Overflow overflow;
  overflow.rect = rectCell;
  overflow.rect.Inflate(-1);
  int spannedRows = 1;
  attr.GetSize(&spannedRows, &overflow.spannedColumns);
  const int columns = grid.GetNumberCols();
  wxGridTableBase* table = grid.GetTable();
  if (col >= columns || !table) return overflow;
  int next = col + overflow.spannedColumns;
  for (; next < columns; ++next) {
    bool empty = true;
    for (int r = row; r < row + spannedRows && empty; ++r) {
      // A cell inside a joined block is asked through the block's first cell.
      int rowsFromAnchor = 0;
      int columnsFromAnchor = 0;
      grid.GetCellSize(r, next, &rowsFromAnchor, &columnsFromAnchor);
      empty = table->IsEmptyCell(r + std::min(rowsFromAnchor, 0), next);
    }
    if (!empty) {
      --next;
      break;
    }
    overflow.rect.width += grid.GetColSize(next);
  }
  overflow.columns = std::min(next - col - overflow.spannedColumns + 1, columns - 1);
  return overflow;
}

// wx's wrapping of a cell's text (the lines of wxGridCellAutoWrapStringRenderer: the text split at
// its line breaks, a line wider than the cell broken between words, a word wider than the cell
// broken between characters), step for step and so line for line, with two changes: a long line
// or word is measured only as far as each decision needs, and the wrapping stops once the lines
// fill the height.
class Wrapping {
 public:
  Wrapping(wxDC& dc, int width, int height)
      : m_dc(dc), m_width(width), m_height(height), m_margin(dc.GetCharHeight()) {}

  wxArrayString Wrap(const wxString& text) {
    const wxArrayString logicalLines = wxSplit(text, '\n', '\0');
    for (const wxString& line : logicalLines) {
      if (Full()) break;
      // A cell of no width shows nothing; its lines stay as they are.
      if (m_width > 0 && WidthUpTo(line) > m_width)
        BreakLine(line);
      else
        Add(line);
    }
    return m_lines;
  }

 private:
  // Whether the lines fill the height: a next line would start at its bottom or below, where the
  // cell shows nothing of it.
  bool Full() const { return m_height >= 0 && m_filled >= m_height; }

  void Add(const wxString& line) {
    m_lines.push_back(line);
    // As the grid draws them: an empty line is a character high, any other as high as its text.
    if (m_height >= 0) m_filled += line.empty() ? m_dc.GetCharHeight() : m_dc.GetTextExtent(line).y;
  }

  // The width of the text when it is no wider than the cell; otherwise some width above the cell's.
  // A start that passes the cell by a character's height tells that the whole text does, whatever
  // the shaping across the cut.
  int WidthUpTo(const wxString& text) const {
    const MeasuredStart start = StartWiderThan(m_dc, text, m_width + m_margin);
    return start.length < text.length() ? start.width : m_dc.GetTextExtent(text).x;
  }

  void BreakLine(const wxString& logicalLine) {
    int lineWidth = 0;
    wxString line;
    wxStringTokenizer words(logicalLine, wxS(" \t"), wxTOKEN_RET_DELIMS);
    while (words.HasMoreTokens() && !Full()) {
      const wxString word = words.GetNextToken();
      const int wordWidth = WidthUpTo(word);
      if (lineWidth + wordWidth < m_width) {
        line += word;
        lineWidth += wordWidth;
      } else if (wordWidth < m_width) {
        Add(line);
        line = word;
        lineWidth = wordWidth;
      } else {
        if (!line.empty()) {
          Add(line);
          line.clear();
          lineWidth = 0;
        }
        lineWidth = BreakWord(word, line);
      }
    }
    if (!line.empty() && !Full()) Add(line);
  }

  // Breaks a word wider than the cell into lines of as many characters as fit (one at least); what
  // is left goes into `line`, and its width is returned.
  int BreakWord(wxString word, wxString& line) {
    for (;;) {
      const size_t fit = CharactersThatFit(word);
      Add(word.substr(0, fit));
      const wxString rest = word.substr(fit);
      if (Full()) {
        line.clear();
        return 0;
      }
      const int restWidth = WidthUpTo(rest);
      if (restWidth <= m_width) {
        line = rest;
        return restWidth;
      }
      word = rest;
    }
  }

  // How many of the word's first characters the cell takes, by the widths of its starts; the
  // widths of a start of the word that passes the cell by a margin are those of the whole word.
  size_t CharactersThatFit(const wxString& word) const {
    wxArrayInt widths;
    for (size_t length = kShortText;; length *= 2) {
      const bool whole = length >= word.length();
      m_dc.GetPartialTextExtents(whole ? word : word.Left(length), widths);
      if (whole || (!widths.empty() && widths.back() > m_width + m_margin)) break;
    }
    size_t fit = 0;
    while (fit < widths.size() && widths[fit] <= m_width) ++fit;
    return fit == 0 ? 1 : fit;
  }

  wxDC& m_dc;
  const int m_width;
  const int m_height;
  const int m_margin;
  wxArrayString m_lines;
  int m_filled = 0;  // the height of the lines so far
};

}  // namespace

wxString LongTextRenderer::VisibleStart(const wxDC& dc, const wxString& text, int width) {
  // Past the edge by a few characters' height, so that no glyph on screen is shaped differently
  // for the cut.
  return text.Left(StartWiderThan(dc, text, width + 4 * dc.GetCharHeight(), &g_charactersLaidOut).length);
}

unsigned long long LongTextRenderer::CharactersLaidOut() { return g_charactersLaidOut; }

wxSize LongTextRenderer::GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) {
  const wxString text = grid.GetCellValue(row, col);
  dc.SetFont(attr.GetFont());
  if (text.find('\n') == wxString::npos) {
    // Wider than every column from this one on: no cell shows more of it.
    const wxString start = VisibleStart(dc, text, WidthToGridEnd(grid, col));
    if (start.length() < text.length()) {
      g_charactersLaidOut += start.length();
      return dc.GetMultiLineTextExtent(start);
    }
  }
  g_charactersLaidOut += text.length();
  return DoGetBestSize(attr, dc, text);
}

void LongTextRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rectCell, int row, int col,
                            bool isSelected) {
  int horizontal = wxALIGN_LEFT;
  int vertical = wxALIGN_TOP;
  attr.GetAlignment(&horizontal, &vertical);
  const bool overflows = attr.CanOverflow();
  const wxString text = grid.GetCellValue(row, col);
  const bool oneLeftTopLine = horizontal == wxALIGN_LEFT && vertical == wxALIGN_TOP &&
                              (attr.GetFitMode().IsClip() || overflows) && text.find('\n') == wxString::npos;
  SetTextColoursAndFont(grid, attr, dc, isSelected);  // the font the start is measured in
  // As far as the text can show: its cell, or the empty cells after it that it runs into.
  Overflow shown;
  if (oneLeftTopLine && overflows) shown = OverflowOfLongText(grid, attr, rectCell, row, col);
  const wxString start =
      oneLeftTopLine ? VisibleStart(dc, text, std::max(rectCell.width, shown.rect.width)) : text;
  // Anything but a long, left- and top-aligned single line that is clipped or overflows (never one
  // that ends in an ellipsis) is drawn by wx as it is.
  if (start.length() == text.length()) {
    g_charactersLaidOut += text.length();
    wxGridCellStringRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);
    return;
  }
  wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);  // the background
  wxRect rect = rectCell;
  rect.Inflate(-1);
  if (overflows && shown.columns > 0) {
    // As wx's renderer does: each empty cell the text runs into is drawn anew and shows its part of
    // the text, in the colours of its own selection.
    wxRect clip = shown.rect;
    clip.x += rectCell.width;
    const int last = std::min(col + shown.spannedColumns + shown.columns, grid.GetNumberCols() - 1);
    for (int column = col + shown.spannedColumns; column <= last; ++column) {
      grid.DrawCell(dc, wxGridCellCoords(row, column));
      clip.width = grid.GetColSize(column) - 1;
      wxDCClipper clipper(dc, clip);
      SetTextColoursAndFont(grid, attr, dc, grid.IsInSelection(row, column));
      g_charactersLaidOut += start.length();
      grid.DrawTextRectangle(dc, start, shown.rect, wxALIGN_LEFT, vertical);
      clip.x += grid.GetColSize(column) - 1;
    }
    // wx's renderer then lets the cell's own text reach a pixel further.
    rect.width++;
    SetTextColoursAndFont(grid, attr, dc, isSelected);
  }
  g_charactersLaidOut += start.length();
  grid.DrawTextRectangle(dc, start, rect, attr);
}

wxArrayString WrappedTextRenderer::ShownLines(wxDC& dc, const wxString& text, int width, int height) {
  ++g_layouts;
  return Wrapping(dc, width, height).Wrap(text);
}

long WrappedTextRenderer::Layouts() { return g_layouts; }

void WrappedTextRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rectCell, int row,
                               int col, bool isSelected) {
  wxGridCellRenderer::Draw(grid, attr, dc, rectCell, row, col, isSelected);  // the background
  SetTextColoursAndFont(grid, attr, dc, isSelected);  // the font the lines are measured in
  int horizontal = wxALIGN_LEFT;
  int vertical = wxALIGN_TOP;
  attr.GetAlignment(&horizontal, &vertical);
  wxRect rect = rectCell;
  rect.Inflate(-1);
  // Drawn from its top, a text shows no line below the cell; centred or at the bottom, every line
  // places the others.
  const bool fromTop = vertical == wxALIGN_TOP;
  const wxString text = grid.GetCellValue(row, col);
  const wxFont font = attr.GetFont();
  if (!m_laid.valid || m_laid.topAligned != fromTop || m_laid.size != rect.GetSize() || m_laid.font != font ||
      m_laid.text != text) {
    m_laid.lines = ShownLines(dc, text, rect.width, fromTop ? std::max(rect.height, 0) : -1);
    m_laid.valid = true;
    m_laid.text = text;
    m_laid.size = rect.GetSize();
    m_laid.font = font;
    m_laid.topAligned = fromTop;
  }
  grid.DrawTextRectangle(dc, m_laid.lines, rect, horizontal, vertical);
}
