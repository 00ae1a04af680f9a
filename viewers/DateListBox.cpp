#include "viewers/DateListBox.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

constexpr int kTextMargin = 4;    // on each side of a date, across and down
constexpr int kRowsAsked = 5;     // the height the list asks for; the sizer gives it more
const wchar_t* const kWidestDate = L"0000/00/00";  // what a date text measures before any is listed

}  // namespace

DateListBox::DateListBox(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, name) {
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
    ForgetLook();
    event.Skip();
  });
}

bool DateListBox::SetFont(const wxFont& font) {
  ForgetLook();
  return wxVListBox::SetFont(font);
}

bool DateListBox::SetForegroundColour(const wxColour& colour) {
  ForgetLook();
  return wxVListBox::SetForegroundColour(colour);
}

const DateListBox::Look& DateListBox::RowLook() const {
  if (!m_look.read) {
    m_look.font = GetFont();
    m_look.text = GetForegroundColour();
    m_look.selectedText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_look.rowHeight = GetCharHeight() + 2 * FromDIP(kTextMargin);
    m_look.read = true;
  }
  return m_look;
}

void DateListBox::SetDates(wxArrayString dates) {
  m_dates.swap(dates);  // wxArrayString has no move
  SetSelection(wxNOT_FOUND);
  SetItemCount(m_dates.size());
  ScrollToRow(0);
  RefreshAll();
  InvalidateBestSize();
}

void DateListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const {
  const Look& look = RowLook();
  dc.SetFont(look.font);
  dc.SetTextForeground(IsSelected(row) ? look.selectedText : look.text);
  dc.DrawText(m_dates[row], rect.x + FromDIP(kTextMargin), rect.y + FromDIP(kTextMargin));
}

wxCoord DateListBox::OnMeasureItem(size_t) const { return RowLook().rowHeight; }

wxSize DateListBox::DoGetBestClientSize() const {
  // The dates share one form: the first and the last stand for all of them.
  wxCoord width = GetTextExtent(kWidestDate).x;
  if (!m_dates.empty()) {
    width = std::max(width, GetTextExtent(m_dates.front()).x);
    width = std::max(width, GetTextExtent(m_dates.back()).x);
  }
  const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
  return wxSize(width + 2 * FromDIP(kTextMargin) + std::max(scrollBar, 0), kRowsAsked * OnMeasureItem(0));
}
