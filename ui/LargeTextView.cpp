/*
 * Shows a read-only text and draws only the lines in sight. LinedText splits the text once into
 * line start offsets and picks the line with the most columns; the view measures that line for its
 * scrollable width. A scroll step down is one line and sideways kSidewaysStep pixels, so the
 * vertical view start is a line number. Positions are character offsets into the whole text; the
 * selection runs from an anchor to a caret, set by the mouse or SetSelection, drawn a second time
 * in selection colours and copied through the clipboard. SetFont must have run before anything is
 * measured, since it sets the line height and narrowest width the other methods divide by; the
 * constructor calls it.
 */
#include "ui/LargeTextView.h"

#include "engine/RecordFormat.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <cwchar>

namespace ui {

namespace {

// The room left of the text, as a text field leaves it.
const int kLeftMargin = 3;
// Sideways the view scrolls this many pixels a step.
const int kSidewaysStep = 8;
// The widest line is measured no further than this many characters, the rest reckoned from them:
// a line of a megabyte is laid out by no one.
const size_t kMeasuredAtMost = 8192;

}  // namespace

// The caller's string is taken by swapping, so the caller is left holding what this->text held
// before.
LinedText::LinedText(wxString& text) {
  this->text.swap(text);
  lineStarts.clear();
  const wchar_t* const begin = this->text.wc_str();
  const size_t length = this->text.length();
  size_t mostColumns = 0;
  size_t start = 0;
  for (;;) {
    lineStarts.push_back(start);
    const wchar_t* found = std::wmemchr(begin + start, L'\n', length - start);
    const size_t end = found ? static_cast<size_t>(found - begin) : length;
    // Columns count characters plus one more for each wide character, so two wide characters count
    // 4; characters below 0x80 skip the lookup and count one.
    size_t columns = end - start;
    for (size_t i = start; i < end; ++i)
      if (static_cast<unsigned long>(begin[i]) >= 0x80 && record::IsWideCharacter(wxUniChar(begin[i]))) ++columns;
    // Only a strictly greater count moves widestLine, so of equal lines the first wins.
    if (columns > mostColumns) {
      mostColumns = columns;
      widestLine = lineStarts.size() - 1;
    }
    if (!found) break;
    start = end + 1;
  }
  // A last start one past the end makes line i run from lineStarts[i] to lineStarts[i + 1] - 1,
  // its newline left out: "a\nbc" gives {0, 2, 5}, lines of lengths 1 and 2.
  lineStarts.push_back(length + 1);
}

void LinedText::Swap(LinedText& other) {
  text.swap(other.text);
  lineStarts.swap(other.lineStarts);
  // widestLine moves with its text, so the index keeps naming a line of the text it came from.
  std::swap(widestLine, other.widestLine);
}

LargeTextView::LargeTextView(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& name) {
  // OnPaint clears and draws the whole client area itself, so the toolkit erases nothing first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, id, wxDefaultPosition, size, wxHSCROLL | wxVSCROLL | wxBORDER_SIMPLE, name);
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
  SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
  // Setting the current font again runs the measuring in SetFont.
  SetFont(GetFont());
  Bind(wxEVT_PAINT, &LargeTextView::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &LargeTextView::OnLeftDown, this);
  Bind(wxEVT_MOTION, &LargeTextView::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &LargeTextView::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &LargeTextView::OnCaptureLost, this);
  Bind(wxEVT_CONTEXT_MENU, &LargeTextView::OnContextMenu, this);
  Bind(wxEVT_KEY_DOWN, &LargeTextView::OnKeyDown, this);
  Bind(wxEVT_SIZE, &LargeTextView::OnSize, this);
  Bind(wxEVT_SET_FOCUS, &LargeTextView::OnFocus, this);
  Bind(wxEVT_KILL_FOCUS, &LargeTextView::OnFocus, this);
}

bool LargeTextView::SetFont(const wxFont& font) {
  const bool changed = wxScrolled<wxWindow>::SetFont(font);
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  int width = 0;
  int height = 0;
  // The line height comes from a measured sample text, at least 1.
  dc.GetTextExtent(wxString::FromUTF8("Ag\xe6\x97\xa5"), &width, &height);
  m_lineHeight = std::max(1, height);
  m_narrowest = width;
  // The least width of a few narrow characters, so that a pixel width divided by it overestimates
  // how many characters fill that width.
  for (const char* narrow : {"i", "l", ".", "'", " ", "|"}) {
    dc.GetTextExtent(narrow, &width, &height);
    m_narrowest = std::min(m_narrowest, width);
  }
  m_narrowest = std::max(1, m_narrowest);
  MeasureWidest();
  UpdateVirtualSize();
  Refresh();
  return changed;
}

void LargeTextView::SetText(LinedText& text) {
  m_shown.Swap(text);
  m_anchor = m_caret = 0;
  MeasureWidest();
  Scroll(0, 0);
  UpdateVirtualSize();
  Refresh();
}

void LargeTextView::SetText(wxString text) {
  LinedText lined(text);
  SetText(lined);
}

// ---- lines

size_t LargeTextView::LineOf(size_t position) const {
  const auto after = std::upper_bound(m_shown.lineStarts.begin(), m_shown.lineStarts.end() - 1, position);
  return static_cast<size_t>(after - m_shown.lineStarts.begin()) - 1;
}

size_t LargeTextView::LineLength(size_t line) const {
  // The line's length without its newline; the sentinel gives the last line text length minus its
  // start.
  return m_shown.lineStarts[line + 1] - 1 - m_shown.lineStarts[line];
}

wxString LargeTextView::LineText(size_t line, size_t most) const {
  return m_shown.text.substr(m_shown.lineStarts[line], std::min(most, LineLength(line)));
}

size_t LargeTextView::CharactersReaching(int pixels) const {
  // No character is narrower than m_narrowest, and 2 more cover a character cut at each edge: 100
  // pixels with m_narrowest 3 gives 35 characters.
  return static_cast<size_t>(std::max(0, pixels) / m_narrowest) + 2;
}

int LargeTextView::LineWidth(size_t line) {
  const size_t length = LineLength(line);
  const wxString measured = LineText(line, kMeasuredAtMost);
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const long width = dc.GetTextExtent(measured).GetWidth();
  // Scaled by length from the measured part: a line of 16384 characters whose first 8192 measure
  // 40000 pixels is reckoned 80000, capped at 2^24.
  const long reckoned = measured.empty() ? 0 : width * static_cast<long>(length) / static_cast<long>(measured.length());
  return static_cast<int>(std::min<long>(reckoned, 1L << 24));
}

void LargeTextView::MeasureWidest() {
  // A widestLine outside the lines gives a width of 0.
  m_widest = m_shown.widestLine < GetNumberOfLines() ? LineWidth(m_shown.widestLine) : 0;
}

void LargeTextView::UpdateVirtualSize() {
  const long lines = static_cast<long>(GetNumberOfLines());
  // Capped at 2^30 pixels, so the cast to int holds for any number of lines.
  const long height = std::min<long>(lines * m_lineHeight, 1L << 30);
  SetScrollRate(kSidewaysStep, m_lineHeight);
  // Room for a selection past the widest line's end.
  SetVirtualSize(m_widest + 2 * kLeftMargin + m_lineHeight, static_cast<int>(height));
}

int LargeTextView::ScrolledPixels() const {
  int x = 0;
  int y = 0;
  GetViewStart(&x, &y);
  // The view start is in scroll steps; sideways a step is kSidewaysStep pixels.
  return x * kSidewaysStep;
}

size_t LargeTextView::FirstShownLine() const {
  int x = 0;
  int y = 0;
  GetViewStart(&x, &y);
  return static_cast<size_t>(std::max(0, y));
}

size_t LargeTextView::PositionAt(const wxPoint& point) {
  // Rounded towards minus infinity, so a point dragged above the view falls on a line before the
  // first shown: y -1 or -m_lineHeight gives row -1, -m_lineHeight - 1 gives -2.
  const long row = point.y >= 0 ? point.y / m_lineHeight : -1 - (-point.y - 1) / m_lineHeight;
  const long line = std::clamp<long>(static_cast<long>(FirstShownLine()) + row, 0,
                                     static_cast<long>(GetNumberOfLines()) - 1);
  const size_t start = m_shown.lineStarts[static_cast<size_t>(line)];
  // Pixels from the text's left edge, counting the part scrolled out to the left.
  const int into = point.x + ScrolledPixels() - kLeftMargin;
  if (into <= 0) return start;
  const wxString text = LineText(static_cast<size_t>(line), CharactersReaching(into));
  // Measured as the line is drawn: each part from the line's start.
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const auto width = [&](size_t characters) { return dc.GetTextExtent(text.Left(characters)).GetWidth(); };
  // The first part that reaches the point.
  size_t low = 0;
  size_t high = text.length();
  while (low < high) {
    const size_t middle = (low + high) / 2;
    // Binary search for the fewest characters whose drawn width reaches into; widths grow with the
    // count.
    if (width(middle) < into)
      low = middle + 1;
    else
      high = middle;
  }
  if (low == 0) return start;
  const int after = width(low);
  if (after < into) return start + low;  // past the line's end
  // A point on a character's right half stands after it.
  return start + (into < (width(low - 1) + after + 1) / 2 ? low - 1 : low);
}

// ---- the selection

void LargeTextView::SetSelection(size_t from, size_t to) {
  const size_t end = m_shown.text.length();
  // Both ends are clamped to the text's length; from may exceed to, the anchor staying where the
  // selection began.
  m_anchor = std::min(from, end);
  m_caret = std::min(to, end);
  Refresh();
}

void LargeTextView::SelectAll() { SetSelection(0, m_shown.text.length()); }

wxString LargeTextView::GetStringSelection() const {
  const size_t from = std::min(m_anchor, m_caret);
  // Ordered here, so the anchor may stand on either side of the caret.
  return m_shown.text.substr(from, std::max(m_anchor, m_caret) - from);
}

void LargeTextView::Copy() {
  const wxString selected = GetStringSelection();
  // An empty selection leaves the clipboard as it was; the clipboard owns the data object once it
  // is set.
  if (selected.empty() || !wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxTextDataObject(selected));
  wxTheClipboard->Close();
}

// ---- drawing

void LargeTextView::DrawLine(wxDC& dc, size_t line, int y, int scrolled, int reach) {
  const size_t start = m_shown.lineStarts[line];
  const size_t length = LineLength(line);
  const wxString text = LineText(line, CharactersReaching(reach));
  const int x = kLeftMargin - scrolled;
  dc.SetTextForeground(GetForegroundColour());
  dc.DrawText(text, x, y);

  // The selected part again, in the selection's colours; a selection that goes on past the line's
  // end takes a little room after it.
  const size_t from = std::max(std::min(m_anchor, m_caret), start);
  // The end reaches start + length + 1 when the selection takes this line's newline.
  const size_t to = std::min(std::max(m_anchor, m_caret), start + length + 1);
  if (from >= to) return;
  const size_t fromInLine = from - start;
  // Past the cut text the start lies beyond the view's right edge, so nothing of the selection
  // shows.
  if (fromInLine > text.length()) return;  // out of sight to the right
  const int left = dc.GetTextExtent(text.Left(fromInLine)).GetWidth();
  const size_t toInLine = to - start;
  int right;
  if (toInLine <= text.length())
    right = dc.GetTextExtent(text.Left(toInLine)).GetWidth();
  else if (text.length() < length)
    right = reach;  // on out of sight
  else
    right = dc.GetTextExtent(text).GetWidth() + m_lineHeight / 2;  // past the line's end
  const bool focused = HasFocus();
  // The clipper limits the second drawing to the selection's rectangle and lifts the limit when it
  // goes out of scope.
  wxDCClipper clip(dc, wxRect(x + left, y, std::max(1, right - left), m_lineHeight));
  // Without the focus the selection shows in the button shadow colour with the normal text colour.
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNSHADOW)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(x + left, y, right - left, m_lineHeight);
  dc.SetTextForeground(wxSystemSettings::GetColour(focused ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
  dc.DrawText(text, x, y);
}

void LargeTextView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  dc.SetFont(GetFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxSize client = GetClientSize();
  const int scrolled = ScrolledPixels();
  const int reach = scrolled + client.x;
  const size_t first = FirstShownLine();
  const size_t lines = GetNumberOfLines();
  bool wider = false;
  for (size_t line = first; line < lines; ++line) {
    const int y = static_cast<int>(line - first) * m_lineHeight;
    if (y >= client.y) break;
    DrawLine(dc, line, y, scrolled, reach);
    // Scrolled to its right end, the view makes room for a line found wider than the widest so far.
    if (reach >= m_widest && LineLength(line) <= kMeasuredAtMost) {
      const int width = dc.GetTextExtent(LineText(line, kMeasuredAtMost)).GetWidth();
      if (width > m_widest) {
        m_widest = width;
        wider = true;
      }
    }
  }
  // The virtual size is changed after painting, not within it.
  if (wider) CallAfter([this] { UpdateVirtualSize(); });
}

// ---- mouse and keys

void LargeTextView::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  const size_t at = PositionAt(event.GetPosition());
  // Shift keeps the anchor and moves only the caret, extending the selection.
  if (!event.ShiftDown()) m_anchor = at;
  m_caret = at;
  // The capture keeps motion events coming when the mouse leaves the view while dragging.
  if (!HasCapture()) CaptureMouse();
  Refresh();
}

void LargeTextView::OnMotion(wxMouseEvent& event) {
  if (!HasCapture() || !event.LeftIsDown()) return;
  // Dragged past an edge, the view follows.
  const wxPoint at = event.GetPosition();
  const wxSize client = GetClientSize();
  int x = 0;
  int y = 0;
  GetViewStart(&x, &y);
  // Outside the client area the view scrolls one step per motion event that way: a line down or
  // up, kSidewaysStep pixels sideways.
  const int down = at.y < 0 ? -1 : at.y >= client.y ? 1 : 0;
  const int right = at.x < 0 ? -1 : at.x >= client.x ? 1 : 0;
  if (down || right) Scroll(std::max(0, x + right), std::max(0, y + down));
  m_caret = PositionAt(at);
  Refresh();
}

void LargeTextView::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
}

// A lost capture needs a handler; the selection stays as it was.
void LargeTextView::OnCaptureLost(wxMouseCaptureLostEvent&) {}

void LargeTextView::OnContextMenu(wxContextMenuEvent&) {
  wxMenu menu;
  menu.Append(wxID_COPY, _("Copy"));
  menu.Append(wxID_SELECTALL, _("Select All"));
  menu.Enable(wxID_COPY, m_anchor != m_caret);
  menu.Enable(wxID_SELECTALL, !m_shown.text.empty());
  const int chosen = GetPopupMenuSelectionFromUser(menu);
  if (chosen == wxID_COPY) Copy();
  if (chosen == wxID_SELECTALL) SelectAll();
}

void LargeTextView::OnKeyDown(wxKeyEvent& event) {
  // Ctrl alone: Ctrl+Shift+C and the like are passed on.
  if (event.GetModifiers() == wxMOD_CONTROL) {
    switch (event.GetKeyCode()) {
      case 'A':
        SelectAll();
        return;
      case 'C':
      case WXK_INSERT:
        Copy();
        return;
      default:
        break;
    }
  }
  if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == WXK_END || event.GetKeyCode() == WXK_NUMPAD_END)) {
    ShowTheEnd();
    return;
  }
  // The arrows, the page keys, Home and End scroll the view.
  event.Skip();
}

void LargeTextView::ShowTheEnd() {
  const size_t last = GetNumberOfLines() - 1;
  const wxSize client = GetClientSize();
  // The rows that fit, at least one even in a view lower than a line.
  const long rows = std::max(1, client.y / m_lineHeight);
  // Sideways the line's end stands a little inside the right edge, or the line from its start.
  const int end = kLeftMargin + LineWidth(last) + m_lineHeight;
  // With a client width of 400 and an end at 500, x is (100 + 7) / 8 = 13 steps, 104 pixels.
  const int x = end <= client.x ? 0 : (end - client.x + kSidewaysStep - 1) / kSidewaysStep;
  // The first shown line is the one that puts the last line on the bottom row, or 0 when all lines
  // fit.
  Scroll(x, static_cast<int>(std::max<long>(0, static_cast<long>(last) + 1 - rows)));
}

void LargeTextView::OnSize(wxSizeEvent& event) {
  // What is drawn depends on the client size, so a resize redraws the whole view.
  Refresh();
  event.Skip();
}

void LargeTextView::OnFocus(wxFocusEvent& event) {
  // The selection shows in its colours while the view has the focus.
  if (m_anchor != m_caret) Refresh();
  event.Skip();
}

}  // namespace ui
