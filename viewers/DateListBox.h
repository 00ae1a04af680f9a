#pragma once
// The list of dates beside a viewer's pages, one row a date. A virtual list: it keeps the dates and
// draws the rows on screen, where a list box measured every date when the frame was laid out (a
// 30-year diary lists about 9 000). Being drawn by wx, it selects nothing by itself when it takes
// the focus, so every wxEVT_LISTBOX it sends (with the row in GetInt) is the user's click or key.

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/vlbox.h>

class DateListBox : public wxVListBox {
 public:
  DateListBox(wxWindow* parent, wxWindowID id, const wxString& name);

  // The rows become these dates, in this order; nothing is selected.
  void SetDates(wxArrayString dates);

  // The list box's reading of its rows.
  unsigned int GetCount() const { return static_cast<unsigned int>(m_dates.size()); }
  wxString GetString(unsigned int row) const { return m_dates[row]; }
  const wxArrayString& GetStrings() const { return m_dates; }

  // A new font or text colour is drawn and measured from the next paint on.
  bool SetFont(const wxFont& font) override;
  bool SetForegroundColour(const wxColour& colour) override;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
  wxCoord OnMeasureItem(size_t row) const override;
  // Wide enough for a date, a few rows high: nothing is measured per date.
  wxSize DoGetBestClientSize() const override;

 private:
  // What every row is drawn with, read from the window once: without a font of its own a window
  // asks the toolkit's theme for it on every call, which cost more than the rest of the opening.
  struct Look {
    bool read = false;
    wxFont font;
    wxColour text;
    wxColour selectedText;
    wxCoord rowHeight = 0;
  };
  const Look& RowLook() const;
  void ForgetLook() { m_look.read = false; }

  wxArrayString m_dates;
  mutable Look m_look;
};
