/*
 * Builds the emoji picker: a grid of picture buttons, one for each number from kFirstEmoji to
 * kLastEmoji, each shown from emoji/v/v<number>.gif. Every button takes its id from a table filled
 * once at static initialisation. One handler is bound to all the buttons; it finds the pressed
 * button's index in that table, stores "v" plus the number in m_result, sets m_chosen and closes
 * the dialog.
 */
#include "pickers/MemoEmoji.h"

#include "ui/Buttons.h"

#include "ui/DialogKeys.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

// Holds one window id per emoji button, each taken from wxNewId when the table is built, so that
// button i always has buttons[i] and a handler can map an id back to its index.
struct EmojiIds {
  wxWindowID buttons[MemoEmoji::kEmojiCount];
  EmojiIds() {
    for (wxWindowID& id : buttons) id = wxNewId();
  }
};

const EmojiIds kButtonIds;
const wxWindowID ID_PANEL1 = wxNewId();

}  // namespace

MemoEmoji::MemoEmoji(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&) {
  Create(parent, id, _("Emoji"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "id");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxHORIZONTAL);
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* box = new wxStaticBoxSizer(wxHORIZONTAL, m_panel, _("Emoji"));
  // The grid has 7 rows by 8 columns, which gives 56 cells for the 55 buttons, so the last cell
  // stays empty.
  auto* grid = new wxGridSizer(7, 8, 0, 0);
  for (int i = 0; i < kEmojiCount; ++i) {
    const int number = kFirstEmoji + i;
    const wxString picture = wxString::Format("emoji/v/v%d.gif", number);
    m_buttons[i] =
        ui::PictureButton(m_panel, kButtonIds.buttons[i], picture, wxString::Format("ID_BITMAPBUTTONV%d", number));
    grid->Add(m_buttons[i], 0, wxALIGN_BOTTOM, 0);
  }
  box->Add(grid, 1, wxALL | wxALIGN_BOTTOM, 5);
  panelSizer->Add(box, 1, wxALL | wxALIGN_BOTTOM, 5);
  m_panel->SetSizerAndFit(panelSizer);
  dialogSizer->Add(m_panel, 1, wxALIGN_BOTTOM, 0);
  SetSizerAndFit(dialogSizer);

  for (int i = 0; i < kEmojiCount; ++i)
    Bind(wxEVT_BUTTON, &MemoEmoji::OnEmojiButton, this, kButtonIds.buttons[i]);
  m_chosen = false;
}

MemoEmoji::~MemoEmoji() = default;

void MemoEmoji::OnEmojiButton(wxCommandEvent& event) {
  for (int i = 0; i < kEmojiCount; ++i) {
    if (event.GetId() == kButtonIds.buttons[i]) {
      // Index i gives the code of emoji kFirstEmoji + i: the third button (i = 2) yields "v390".
      m_result = wxString::Format("v%d", kFirstEmoji + i);
      m_chosen = true;
      Close(false);
      return;
    }
  }
}
