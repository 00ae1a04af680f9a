/*
 * Runs the keyword list editor. The constructor builds a notebook page with a multi-line text, a
 * hidden status line and Cancel/OK, binds the handlers, and fills the text from the diary's
 * keyword list. TypedKeywords splits the text into non-empty lines and is used both for what
 * SaveList writes and for deciding whether the list changed. m_savedKeywords holds the list as
 * last read or written, and OnClose compares the text against it before letting the dialog go. OK
 * and a Yes to the close question both go through SaveList, which sets m_keywords and m_chosen
 * only after a successful write.
 */
#include "pickers/A_KeywordEditor.h"

#include "pickers/UsedKeywords.h"
#include "ui/Buttons.h"
#include "ui/Messages.h"
#include "ui/UnstoredEdits.h"

#include "ui/DialogKeys.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const wxWindowID ID_NOTEBOOK1 = wxNewId();
const wxWindowID ID_PANEL2 = wxNewId();
const wxWindowID ID_TEXTCTRL2 = wxNewId();

// Of a long series of keywords or records left out, the status names this many.
const size_t kNamedInStatus = 5;

// The first few texts joined by ", ", and "..." for the rest.
wxString FewOf(const wxArrayString& texts) {
  wxString joined;
  // Example: seven texts a to g give "a, b, c, d, e", and the next line adds ", ..."; exactly five
  // texts get no ellipsis, and an empty array gives an empty string.
  for (size_t i = 0; i < texts.size() && i < kNamedInStatus; ++i) joined << (i ? ", " : "") << texts[i];
  if (texts.size() > kNamedInStatus) joined << ", ...";
  return joined;
}

}  // namespace

// The position and size arguments are ignored: the dialog is created at default position and size
// and then sized by SetSizerAndFit.
A_KeywordEditor::A_KeywordEditor(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&) {
  Create(parent, id, _("Keyword Editor"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "id");
  ui::CloseOnEscape(this);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, ID_NOTEBOOK1, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  m_page = new wxPanel(m_notebook, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL2");
  auto* pageSizer = new wxBoxSizer(wxVERTICAL);
  auto* topRow = new wxBoxSizer(wxHORIZONTAL);
  m_clearButton = ui::PictureButton(m_page, wxID_ANY, "sys22_clear.png", "ID_BITMAPBUTTON1", wxString(),
                                    wxBU_AUTODRAW | wxBORDER_NONE);
  topRow->Add(m_clearButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_addUsedButton = ui::NamedButton(m_page, wxID_ANY, _("Add a keyword previously used"), "ID_BUTTON2");
  topRow->Add(m_addUsedButton, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  pageSizer->Add(topRow, 0, wxEXPAND, 0);
  auto* listBox = new wxStaticBoxSizer(wxVERTICAL, m_page, _("Keyword List"));
  m_text = new wxTextCtrl(m_page, ID_TEXTCTRL2, wxEmptyString, wxDefaultPosition, wxSize(260, 240),
                          wxTE_MULTILINE | wxTE_RICH | wxBORDER_STATIC, wxDefaultValidator, "ID_TEXTCTRL2");
  listBox->Add(m_text, 1, wxALL | wxEXPAND, 5);
  pageSizer->Add(listBox, 1, wxALL | wxEXPAND, 5);
  m_page->SetSizerAndFit(pageSizer);
  m_notebook->AddPage(m_page, _("Registry"), true);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  // Read-only text wraps words of every language (a label wraps only at blanks) and lets the ids be
  // copied; four lines high, shown while it has something to say.
  m_status = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP | wxBORDER_NONE, wxDefaultValidator,
                            "ID_TEXTCTRL_STATUS");
  m_status->SetBackgroundColour(GetBackgroundColour());
  // Four text lines plus 8 pixels of margin, with the width (-1) left to the sizer; a character
  // height of 15 gives 68 pixels.
  m_status->SetMinSize(wxSize(-1, 4 * m_status->GetCharHeight() + 8));
  // A hidden window takes no room in its sizer, so the first fit leaves the status out; ShowStatus
  // grows the dialog when a status appears.
  m_status->Hide();
  dialogSizer->Add(m_status, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);

  m_cancelButton = ui::NamedButton(this, wxID_ANY, _("Cancel"), "ID_BUTTON4");
  m_okButton = ui::NamedButton(this, wxID_ANY, _("OK"), "ID_BUTTON3");
  dialogSizer->Add(ui::ButtonRow({m_cancelButton, m_okButton}, 1), 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  SetSizerAndFit(dialogSizer);

  m_clearButton->Bind(wxEVT_BUTTON, &A_KeywordEditor::OnClearText, this);
  m_addUsedButton->Bind(wxEVT_BUTTON, &A_KeywordEditor::OnAddUsedKeywords, this);
  m_cancelButton->Bind(wxEVT_BUTTON, &A_KeywordEditor::OnCancel, this);
  m_okButton->Bind(wxEVT_BUTTON, &A_KeywordEditor::OnOK, this);
  Bind(wxEVT_CLOSE_WINDOW, &A_KeywordEditor::OnClose, this);

  m_chosen = false;
  m_keywords.clear();
  // Runs last, once m_text exists, and sets the baseline that OnClose compares against, so an
  // untouched editor closes without a question.
  FillKeywordText();
}

A_KeywordEditor::~A_KeywordEditor() = default;

void A_KeywordEditor::FillKeywordText() {
  wxString text;
  // Empty entries of the stored list are dropped, and each kept keyword ends with "\n".
  for (const wxString& keyword : m_index.ReadKeywordList(m_index.m_diaryParentDir)) {
    if (!keyword.empty()) text << keyword << "\n";
  }
  m_text->SetValue(text);
  // The baseline comes from the text just set and is split the same way as later comparisons, so
  // dropped empty entries do not make an untouched list look changed.
  m_savedKeywords = TypedKeywords();
}

// Only empties the text and writes nothing; if the stored list is not empty, closing afterwards
// asks about the change.
void A_KeywordEditor::OnClearText(wxCommandEvent&) { m_text->Clear(); }

void A_KeywordEditor::OnAddUsedKeywords(wxCommandEvent&) {
  // Clears the status of an earlier run so it only ever describes this one; an empty text hides
  // it.
  ShowStatus(wxString());
  const UsedKeywords used = ReadUsedKeywords(m_index, m_index.GetMonthFileNames(m_index.LoadSettings()));
  // The status appears whenever something was left out, even when other keywords are still added
  // below.
  if (!used.leftOut.empty()) {
    wxArrayString records;
    for (const UsedKeywords::Record& record : used.recordsLeftOut)
      records.Add(wxString::Format(_("ID %s (%s)"), record.id, record.time));
    ShowStatus(wxString::Format(_("These keywords were not added: they hold bytes that are not UTF-8 text (shown as "
                                  "\"%s\"), which the list would lose for good: %s (records: %s)"),
                                wxString(wxUniChar(0xFFFD)), FewOf(used.leftOut), FewOf(records)));
  }
  if (used.keywords.empty()) {
    // Keywords that were found but left out are named in the status instead.
    if (used.leftOut.empty()) ui::ShowMessage(_("Keyword was not found"), this);
    return;
  }

  wxString added;
  for (const wxString& keyword : used.keywords) added << keyword << "\n";
  // The first keyword must not merge with a last line the user left without a line end.
  const wxString current = m_text->GetValue();
  if (!current.empty() && !current.EndsWith("\n")) m_text->AppendText("\n");
  // The new keywords go after the existing text without being checked against the lines already
  // there.
  m_text->AppendText(added);
}

void A_KeywordEditor::ShowStatus(const wxString& text) {
  // Nothing to do when visibility already matches the text (empty means hidden) and the value is
  // the same. For example, an empty text while the status is hidden returns here without a
  // relayout.
  if (text.empty() == !m_status->IsShown() && text == m_status->GetValue()) return;
  // ChangeValue, unlike SetValue, sends no text-change event.
  m_status->ChangeValue(text);
  m_status->Show(!text.empty());
  // The dialog grows to show the status, and never shrinks below the size the user gave it.
  const wxSize needed = GetSizer()->GetMinSize();
  const wxSize client = GetClientSize();
  if (needed.y > client.y) SetClientSize(client.x, needed.y);
  // Also needed when the client size did not change, so the shown or hidden status gets its place.
  Layout();
}

void A_KeywordEditor::OnCancel(wxCommandEvent&) {
  m_chosen = false;
  // Goes through OnClose, which asks about unsaved changes before the dialog ends.
  Close(false);
}

void A_KeywordEditor::OnOK(wxCommandEvent&) {
  // A failed save leaves the dialog open. After a successful one, the text equals m_savedKeywords,
  // so OnClose asks nothing.
  if (SaveList()) Close(false);
}

wxArrayString A_KeywordEditor::TypedKeywords() const {
  wxArrayString keywords;
  const wxString text = m_text->GetValue();
  size_t start = 0;
  // `<=` reads the piece after the last "\n". Example "a\n\nb": "a" is read (end 1), then "" is
  // read and dropped (end 2), then "b" is read (end 4); start becomes 5 and the loop stops. Empty
  // text reads one empty line and returns nothing.
  while (start <= text.length()) {
    size_t end = text.find('\n', start);
    if (end == wxString::npos) end = text.length();
    const wxString line = text.substr(start, end - start);
    if (!line.empty()) keywords.Add(line);
    start = end + 1;
  }
  return keywords;
}

void A_KeywordEditor::OnClose(wxCloseEvent& event) {
  ui::UnstoredQuestions questions;
  questions.closingWithList = _("The keyword list has changes that have not been saved.\nDo you want to save them?");
  ui::UnstoredEdits edits;
  // A change means a different list of non-empty lines: order counts, blank lines do not.
  edits.list = TypedKeywords() != m_savedKeywords;
  // A close that cannot be vetoed skips the question. Otherwise the question goes through a
  // Yes/No/Cancel asker, with SaveList as the save step; a false result keeps the dialog open.
  if (event.CanVeto() &&
      !ui::MayGoOnOverEdits(
          questions, edits, ui::EditorRoad::Close,
          [this](const wxString& question) { return ui::AskYesNoCancel(question, _("Keyword Editor"), this); },
          [this] { return SaveList(); })) {
    event.Veto();
    return;
  }
  // Lets the default close handling go on and end the dialog.
  event.Skip();
}

bool A_KeywordEditor::SaveList() {
  // When refused, nothing is written and m_keywords and m_chosen keep their values.
  if (ui::RefusedDiaryWrite(m_index)) return false;
  m_keywords = TypedKeywords();
  if (!m_index.WriteKeywordList(m_index.m_diaryParentDir, m_keywords)) {
    // The caller must not take a list that was never stored; the text stays for another try.
    m_keywords.clear();
    // A freshly built Index supplies the keyword list path for the message.
    const Index current;
    ui::ShowError(wxString::Format(_("The keyword list could not be saved to\n%s\nYour changes are still "
                                     "here; close the editor with Cancel to drop them."),
                                   current.m_keywordListPath), this);
    return false;
  }
  // Advances the baseline so a later close does not ask about the list just written.
  m_savedKeywords = m_keywords;
  m_chosen = true;
  return true;
}
