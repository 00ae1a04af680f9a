/*
 * Edits one diary text in a multiline field. The constructor turns each record::kLineBreak into a
 * newline and remembers the field's text. The phrase and emoji pickers only append at the end. OK
 * keeps the text through KeepText, then closes. Every close passes OnClose, which asks only when
 * nothing was kept and the text differs from the opening one.
 */
#include "edit/EditJournal.h"

#include "edit/FieldDialog.h"
#include "engine/RecordFormat.h"
#include "pickers/MemoEmoji.h"
#include "pickers/MemoFinite.h"
#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"
#include "ui/Resources.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

const long EditJournal::ID_PANEL1 = wxNewId();
const long EditJournal::ID_TEXTCTRL1 = wxNewId();
const long EditJournal::ID_STATICBITMAP1 = wxNewId();
const long EditJournal::ID_BITMAPBUTTON_FINITE = wxNewId();
const long EditJournal::ID_BITMAPBUTTON_EMOJI = wxNewId();
const long EditJournal::ID_BUTTON2 = wxNewId();
const long EditJournal::ID_BUTTON1 = wxNewId();

namespace {

const wxString kLineBreak(record::kLineBreak);
const wxString kFieldEnd(record::kFieldEnd);

}  // namespace

EditJournal::EditJournal(const wxString& diaryText, wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxDialog(parent, wxID_ANY, _("Edit diary"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "id") {
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  m_text = new wxTextCtrl(panel, ID_TEXTCTRL1, wxString(), wxDefaultPosition, wxSize(340, 220),
                          wxTE_MULTILINE | wxTE_RICH | wxBORDER_STATIC, wxDefaultValidator, "ID_TEXTCTRL1");
  m_text->SetMinSize(wxSize(340, 220));
  m_text->SetFont(wxFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  panelSizer->Add(m_text, 1, wxALL | wxEXPAND, 5);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* resize = ui::ResourceBitmap(panel, ID_STATICBITMAP1, "resize.png", "ID_STATICBITMAP1");
  resize->SetToolTip(_("This dialog can be resized"));
  row->Add(resize, 0, wxALL | wxALIGN_BOTTOM, 5);
  row->AddStretchSpacer(1);
  for (wxBitmapButton* picker :
       {ui::PictureButton(panel, ID_BITMAPBUTTON_FINITE, "sys_finite.png", "ID_BITMAPBUTTON_FINITE",
                          _("The fixed phrase")),
        ui::PictureButton(panel, ID_BITMAPBUTTON_EMOJI, "face-smile.png", "ID_BITMAPBUTTON_EMOJI", _("Emoji"))}) {
    picker->SetDefault();
    row->Add(picker, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  }
  row->Add(ui::NamedButton(panel, ID_BUTTON2, _("Cancel"), "ID_BUTTON2"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row->Add(ui::NamedButton(panel, ID_BUTTON1, _("OK"), "ID_BUTTON1"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  panelSizer->Add(row, 0, wxEXPAND, 0);
  edit::FitPanel(this, panel, panelSizer);

  Bind(wxEVT_BUTTON, &EditJournal::OnFixedPhrase, this, ID_BITMAPBUTTON_FINITE);
  Bind(wxEVT_BUTTON, &EditJournal::OnEmoji, this, ID_BITMAPBUTTON_EMOJI);
  Bind(wxEVT_BUTTON, &EditJournal::OnCancel, this, ID_BUTTON2);
  Bind(wxEVT_BUTTON, &EditJournal::OnOK, this, ID_BUTTON1);
  // Cancel, Escape and the close box all end as a close request, weighed in one place.
  Bind(wxEVT_CLOSE_WINDOW, &EditJournal::OnClose, this);
  ui::CloseOnEscape(this);

  m_ok = false;
  wxString shown = diaryText;
  shown.Replace(kLineBreak, "\n");
  m_text->ChangeValue(shown);
  // Read back from the field rather than taken from `shown`, so OnClose compares two texts that
  // both came out of the control; ChangeValue sends no text event.
  m_openedText = m_text->GetValue();
}

EditJournal::~EditJournal() = default;

// The 180-wide picker sits just left of the dialog: a top left of (300, 100) gives (120, 110); at
// (100, 50) the left would be -80, so it goes right instead, to (580, 60).
wxPoint EditJournal::PhrasePickerPosition(const wxPoint& dialogTopLeft) {
  const int left = dialogTopLeft.x - 180;
  return wxPoint(left < 0 ? dialogTopLeft.x + 480 : left, dialogTopLeft.y + 10);
}

void EditJournal::AppendAtEnd(const wxString& text) {
  m_text->SetInsertionPointEnd();
  m_text->WriteText(text);
  m_text->SetInsertionPointEnd();
}

void EditJournal::OnFixedPhrase(wxCommandEvent&) {
  const wxArrayString entries = m_index.ReadFixedPhrases(wxEmptyString);
  wxArrayString names;
  // Each entry holds a name and a content split by record::kFieldEnd; only the names are offered.
  for (const wxString& entry : entries) names.Add(record::GetToken(entry, kFieldEnd, 0));
  MemoFinite picker(names, this, wxID_ANY, PhrasePickerPosition(GetScreenPosition()), wxSize(180, 280));
  picker.ShowModal();
  if (!picker.m_chosen) return;
  wxString added;
  // Every entry with the chosen name adds its content in list order; with no match an empty text
  // is appended.
  for (const wxString& entry : entries) {
    if (record::GetToken(entry, kFieldEnd, 0) != picker.m_result) continue;
    wxString content = record::GetToken(entry, kFieldEnd, 1);
    // Stored phrases mark line breaks as the diary text does, so they become newlines for the
    // field.
    content.Replace(kLineBreak, "\n");
    added << content;
  }
  AppendAtEnd(added);
}

void EditJournal::OnEmoji(wxCommandEvent&) {
  MemoEmoji picker(this, wxID_ANY);
  picker.ShowModal();
  // The emoji is written between the index's open and close markers.
  if (picker.m_chosen) AppendAtEnd(m_index.m_openMarker + picker.m_result + m_index.m_closeMarker);
}

void EditJournal::KeepText() {
  wxString text = m_text->GetValue();
  // CRLF is folded first: "a\r\nb" becomes "a\nb", then a, kLineBreak, b; replacing "\n" alone
  // would leave a "\r" before each break.
  text.Replace("\r\n", "\n");
  text.Replace("\n", kLineBreak);
  m_result = text;
  m_ok = true;
}

void EditJournal::OnOK(wxCommandEvent&) {
  // KeepText runs before Close, so m_ok is already true and OnClose neither asks nor clears
  // m_result.
  KeepText();
  Close(false);
}

// Cancel leaves m_ok false, so an unchanged text closes at once and a changed one is asked about.
void EditJournal::OnCancel(wxCommandEvent&) { Close(false); }

void EditJournal::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed drops a changed text without asking.
  if (!m_ok && event.CanVeto() && m_text->GetValue() != m_openedText) {
    const ui::Answer answer =
        ui::AskYesNoCancel(_("The diary text has been changed.\nDo you want to keep the changes?"), _("Edit diary"), this);
    // Keeping the text cannot fail, so Yes always lets the close go on.
    if (!ui::GoesOnAfterAnswer(answer, [this] {
          KeepText();
          return true;
        })) {
      event.Veto();
      return;
    }
  }
  // A close with nothing kept leaves m_result empty for the caller.
  if (!m_ok) m_result.clear();
  event.Skip();
}
