#include "edit/KestrumHyperlink.h"

#include "edit/FieldDialog.h"
#include "engine/RecordFormat.h"
#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/FileFilters.h"
#include "ui/Messages.h"

#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

// The IDs are drawn once, when the program starts, and every instance of the dialog shares them.
const long KestrumHyperlink::ID_PANEL1 = wxNewId();
const long KestrumHyperlink::ID_TEXTCTRL_LINKNAME = wxNewId();
const long KestrumHyperlink::ID_BITMAPBUTTON_NAMECLEAR = wxNewId();
const long KestrumHyperlink::ID_RADIOBUTTON_STYLE_DEFAULT = wxNewId();
const long KestrumHyperlink::ID_RADIOBUTTON_STYLE_RETURN = wxNewId();
const long KestrumHyperlink::ID_TEXTCTRL_LINKPOINT = wxNewId();
const long KestrumHyperlink::ID_BITMAPBUTTON_FILE = wxNewId();
const long KestrumHyperlink::ID_BITMAPBUTTON_LINKCLEAR = wxNewId();
const long KestrumHyperlink::ID_BUTTON_LINKDELETE = wxNewId();
const long KestrumHyperlink::ID_BUTTON_CANCEL = wxNewId();
const long KestrumHyperlink::ID_BUTTON_OK = wxNewId();

namespace {

// The separator between the parts of the field, held as a wxString so that the joins in OnOK and
// GetToken in the constructor use the same text.
const wxString kLineBreak(record::kLineBreak);

}  // namespace

DropTarget::DropTarget(wxTextCtrl* target, std::function<void(const wxString& path)> takeFile)
    : m_target(target), m_takeFile(std::move(takeFile)) {}

// m_names is emptied and then refilled with every dropped name, in order. Only the first name
// reaches m_takeFile. The drop is accepted (true) even when the list is empty.
bool DropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames) {
  m_names.clear();
  for (const wxString& name : filenames) m_names << name;
  if (!filenames.empty() && m_takeFile) m_takeFile(filenames[0]);
  return true;
}

// The id, position and size arguments are ignored: the dialog always takes wxID_ANY and its fitted
// size.
KestrumHyperlink::KestrumHyperlink(const wxString& hyperlinkField, wxWindow* parent, wxWindowID, const wxPoint&,
                                   const wxSize&)
    : wxDialog(parent, wxID_ANY, _("Hyperlink"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "id") {
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);

  auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
  auto* nameBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Link name"));
  m_name = new wxTextCtrl(panel, ID_TEXTCTRL_LINKNAME, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC,
                          wxDefaultValidator, "ID_TEXTCTRL_LINKNAME");
  nameBox->Add(m_name, 1, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  wxBitmapButton* clearName = ui::PictureButton(panel, ID_BITMAPBUTTON_NAMECLEAR, "mini_clear.png",
                                                "ID_BITMAPBUTTON_NAMECLEAR", _("Clear"), wxBORDER_NONE);
  nameBox->Add(clearName, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  firstRow->Add(nameBox, 1, wxALL | wxEXPAND, 3);
  auto* layoutBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Layout"));
  m_space = new wxRadioButton(panel, ID_RADIOBUTTON_STYLE_DEFAULT, _("Space"), wxDefaultPosition, wxDefaultSize,
                              wxRB_GROUP, wxDefaultValidator, "ID_RADIOBUTTON_STYLE_DEFAULT");
  m_return = new wxRadioButton(panel, ID_RADIOBUTTON_STYLE_RETURN, _("Return"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_RADIOBUTTON_STYLE_RETURN");
  m_space->SetValue(true);
  layoutBox->Add(m_space, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  layoutBox->Add(m_return, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  firstRow->Add(layoutBox, 0, wxALL | wxEXPAND, 3);
  panelSizer->Add(firstRow, 0, wxEXPAND, 0);

  auto* linkBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Link"));
  m_link = new wxTextCtrl(panel, ID_TEXTCTRL_LINKPOINT, wxString(), wxDefaultPosition, wxSize(300, -1),
                          wxTE_RICH | wxBORDER_STATIC, wxDefaultValidator, "ID_TEXTCTRL_LINKPOINT");
  m_link->SetMinSize(wxSize(300, -1));
  linkBox->Add(m_link, 1, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  linkBox->Add(ui::PictureButton(panel, ID_BITMAPBUTTON_FILE, "mini_fileopen.png", "ID_BITMAPBUTTON_FILE",
                                 _("Open the file"), wxBORDER_NONE),
               0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  wxBitmapButton* clearLink = ui::PictureButton(panel, ID_BITMAPBUTTON_LINKCLEAR, "mini_clear.png",
                                                "ID_BITMAPBUTTON_LINKCLEAR", _("Clear"), wxBORDER_NONE);
  linkBox->Add(clearLink, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  panelSizer->Add(linkBox, 0, wxALL | wxEXPAND, 3);

  wxButton* ok = ui::NamedButton(panel, ID_BUTTON_OK, _("OK"), "ID_BUTTON_OK");
  panelSizer->Add(ui::ButtonRow({ui::NamedButton(panel, ID_BUTTON_LINKDELETE, _("Release"), "ID_BUTTON_LINKDELETE"),
                                 ui::NamedButton(panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL"), ok}),
                  0, wxEXPAND, 0);
  edit::FitPanel(this, panel, panelSizer);

  // Pairs each button ID with its handler so that one loop binds them all.
  const std::pair<long, void (KestrumHyperlink::*)(wxCommandEvent&)> buttons[] = {
      {ID_BITMAPBUTTON_NAMECLEAR, &KestrumHyperlink::OnClearName},
      {ID_BITMAPBUTTON_FILE, &KestrumHyperlink::OnOpenFile},
      {ID_BITMAPBUTTON_LINKCLEAR, &KestrumHyperlink::OnClearLink},
      {ID_BUTTON_LINKDELETE, &KestrumHyperlink::OnRelease},
      {ID_BUTTON_CANCEL, &KestrumHyperlink::OnCancel},
      {ID_BUTTON_OK, &KestrumHyperlink::OnOK},
  };
  for (const auto& button : buttons) Bind(wxEVT_BUTTON, button.second, this, button.first);
  ui::CloseOnEscape(this);
  // Return in either field takes the link as typed; no button that empties a field stands for it.
  ui::ReturnTakes(this, ok);
  // The lambda sends a dropped file down the same path as the file button, so both give the same
  // link form.
  m_dropTarget = new DropTarget(m_link, [this](const wxString& path) { TakeFile(path); });
  m_link->SetDropTarget(m_dropTarget);

  // m_ok starts false, so closing by Escape or the close box reads as Cancel.
  m_ok = false;
  // Token 1 is the name and token 2 the link. Token 0 equal to "0" selects Space; any other value,
  // including a missing one, selects Return.
  if (!hyperlinkField.empty()) {
    m_name->ChangeValue(m_index.GetToken(hyperlinkField, kLineBreak, 1));
    m_link->ChangeValue(m_index.GetToken(hyperlinkField, kLineBreak, 2));
    (m_index.GetToken(hyperlinkField, kLineBreak, 0) == "0" ? m_space : m_return)->SetValue(true);
  }
}

KestrumHyperlink::~KestrumHyperlink() = default;

wxString KestrumHyperlink::FileLink(const wxString& path) {
  wxFileName file(path);
  file.MakeAbsolute();
  return "file://" + file.GetFullPath(wxPATH_UNIX);
}

void KestrumHyperlink::TakeFile(const wxString& path) {
  const wxString link = FileLink(path);
  m_link->ChangeValue(link);
  // AfterLast('/') keeps the last part of the link, e.g. "a.txt". A name typed earlier is not
  // overwritten.
  if (m_name->GetValue().empty()) m_name->ChangeValue(link.AfterLast('/'));
}

void KestrumHyperlink::OnClearName(wxCommandEvent&) { m_name->Clear(); }

void KestrumHyperlink::OnClearLink(wxCommandEvent&) { m_link->Clear(); }

void KestrumHyperlink::OnOpenFile(wxCommandEvent&) {
  // The typed link stays until a file is chosen in its place.
  wxFileDialog dialog(this, _("Appoint a file for hyperlinks"), "./", wxString(),
                      ui::ChooserWildcard({ui::EveryFile()}), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition,
                      wxDefaultSize, "filedlg");
  // Cancelling the file dialog leaves both fields as they were.
  if (dialog.ShowModal() != wxID_OK) return;
  TakeFile(dialog.GetPath());
}

// Release reports success with an empty result, so the caller empties the hyperlink cell.
void KestrumHyperlink::OnRelease(wxCommandEvent&) {
  m_result.clear();
  m_ok = true;
  Close(false);
}

void KestrumHyperlink::OnCancel(wxCommandEvent&) {
  // m_result is left untouched; with m_ok false the caller ignores it.
  m_ok = false;
  Close(false);
}

void KestrumHyperlink::OnOK(wxCommandEvent&) {
  const wxString name = m_name->GetValue();
  const wxString link = m_link->GetValue();
  // The layout is stored as "0" for Space and "1" for Return, matching the test in the
  // constructor.
  const wxString style = m_space->GetValue() ? "0" : "1";
  // A hyperlink needs both: with one of them missing the dialog says which and keeps what was typed.
  if (name.empty() != link.empty()) {
    ui::ShowMessage(name.empty() ? _("Please enter the link name.\nTo have no hyperlink, press \"Release\".")
                                 : _("Please enter the link.\nTo have no hyperlink, press \"Release\"."),
                    this);
    (name.empty() ? m_name : m_link)->SetFocus();
    return;
  }
  if (name.empty()) m_result.clear();
  else m_result = style + kLineBreak + name + kLineBreak + link + kLineBreak + wxString(record::kItemEnd);
  m_ok = true;
  Close(false);
}
