/*
 * Shows the record chooser: a resizable dialog with a single-selection list of each given record's
 * time, widened so its bold title fits. The constructor fills two parallel arrays in step, the
 * lines and their times, so row n always maps back to the n-th given line whatever its time reads.
 * Choose copies that line into m_result and sets m_chosen before closing; the caller reads both
 * once the dialog has ended.
 */
#include "memo/MemoSingleSelect.h"

#include "ui/ListChoice.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

const long MemoSingleSelect::ID_PANEL1 = wxNewId();
const long MemoSingleSelect::ID_LISTBOX = wxNewId();

MemoSingleSelect::MemoSingleSelect(const wxArrayString& recordLines, wxWindow* parent, wxWindowID id,
                                   const wxPoint&, const wxSize&) {
  Create(parent, id, _("Select the records"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "id");
  auto* dialogSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  m_list = new wxListBox(panel, ID_LISTBOX, wxDefaultPosition, wxSize(200, 200), 0, nullptr,
                         wxLB_SINGLE | wxBORDER_SIMPLE, wxDefaultValidator, "ID_LISTBOX");
  panelSizer->Add(m_list, 1, wxALL | wxEXPAND, 5);
  panel->SetSizerAndFit(panelSizer);
  dialogSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizerAndFit(dialogSizer);
  // The window manager writes the title in bold beside the close box; a dialog narrower than that
  // shows it cut ("Select ... ecords").
  const wxFont titleFont = GetFont().Bold();
  int titleWidth = 0;
  GetTextExtent(GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &titleFont);
  const int kTitleBarRoom = 100;  // the close box and the bar's margins
  // The width is the larger of the fitted width and the title's width plus the bar's room, and the
  // height stays as fitted: a fitted width of 220 and a title of 180 give max(220, 280) = 280.
  SetMinSize(wxSize(std::max(GetSize().x, titleWidth + kTitleBarRoom), GetSize().y));
  SetSize(GetMinSize());
  ui::ChooseOnUserAct(m_list, [this](int row) { Choose(row); });

  m_chosen = false;
  m_result.clear();
  for (const wxString& line : recordLines) {
    m_shownTimes.Add(m_index.GetRecordField(line, "time"));
    m_candidates.Add(line);
  }
  m_list->Set(m_shownTimes);
}

MemoSingleSelect::~MemoSingleSelect() = default;

void MemoSingleSelect::Choose(int row) {
  // Only the first choice counts: a second act arriving while the dialog closes, or a row outside
  // the candidates such as -1 for no selection, changes nothing.
  if (m_chosen || row < 0 || row >= static_cast<int>(m_candidates.size())) return;
  m_chosen = true;
  m_result = m_candidates[row];
  Close(false);
}
