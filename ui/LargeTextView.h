#pragma once
// A read-only view of a text of any length, one line a row, not wrapped: it draws only the lines in
// sight, so a text of many megabytes shows whole at once, where a text field lays every line out
// before it answers well again (the toolkit's text view measures each line of a long text, a few at
// a time, for a minute and more). The user scrolls it, selects with the mouse (Shift extends),
// copies with Ctrl+C or its menu and selects all with Ctrl+A.

#include <wx/scrolwin.h>
#include <wx/string.h>

#include <vector>

class wxDC;

namespace ui {

// A text with its lines found, made where the text is made (a worker thread may), so that the view
// takes it without looking through it. A long text is handed on by Swap: a wxString is copied, not
// moved.
struct LinedText {
  LinedText() = default;
  // Takes the text out of `text` (left empty) and finds its lines.
  explicit LinedText(wxString& text);
  void Swap(LinedText& other);

  wxString text;
  // Where each line starts, and one more entry, one past the text's end: line i ends (before its
  // line feed) at lineStarts[i + 1] - 1.
  std::vector<size_t> lineStarts{0, 1};
  // The line of the most columns (a wide character counts two), which sets how far the view
  // scrolls sideways.
  size_t widestLine = 0;
};

class LargeTextView : public wxScrolled<wxWindow> {
 public:
  LargeTextView(wxWindow* parent, wxWindowID id, const wxSize& size, const wxString& name);

  // Shows the text from its top, without a selection. The text is taken out of `text`, which gets
  // the one shown before.
  void SetText(LinedText& text);
  void SetText(wxString text);
  const wxString& GetValue() const { return m_shown.text; }
  size_t GetNumberOfLines() const { return m_shown.lineStarts.size() - 1; }

  // The selection, as positions in the text (from <= to).
  void SetSelection(size_t from, size_t to);
  void SelectAll();
  wxString GetStringSelection() const;
  // The selection to the clipboard; nothing when nothing is selected.
  void Copy();

  // The position in the text that a point of the view's window stands on.
  size_t PositionAt(const wxPoint& point);

  bool SetFont(const wxFont& font) override;

 private:
  size_t LineOf(size_t position) const;
  size_t LineLength(size_t line) const;
  wxString LineText(size_t line, size_t most) const;
  // How many characters of a line reach at least `pixels` into it: those drawn and measured.
  size_t CharactersReaching(int pixels) const;
  // A line's width: its first characters measured, the rest reckoned from them.
  int LineWidth(size_t line);
  // The width of the widest line as far as it is known; grows when a wider one comes in sight.
  void MeasureWidest();
  void UpdateVirtualSize();
  int ScrolledPixels() const;
  size_t FirstShownLine() const;
  void DrawLine(wxDC& dc, size_t line, int y, int scrolled, int reach);
  // Scrolls to where the text ends, as Ctrl+End does in a text field: the last line at the bottom,
  // and sideways its end (the scrolled window's own Ctrl+End goes to the widest line's end, where a
  // short last line stands out of sight).
  void ShowTheEnd();

  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnFocus(wxFocusEvent& event);

  LinedText m_shown;
  size_t m_anchor = 0;  // where the selection began
  size_t m_caret = 0;   // where it ends now
  int m_lineHeight = 1;
  int m_narrowest = 1;  // the narrowest character's width
  int m_widest = 0;     // the widest line's width as far as it is known
};

}  // namespace ui
