/*
 * Builds the picture position dialog: a scope radio box, mutually exclusive Left, Center and Right
 * buttons, and Cancel and OK. m_position starts as the caller's text, and each radio handler
 * overwrites it with "L", "C" or "R". When centerOnly is set, HoldToCenter forces "C" and enables
 * the side buttons only for a scope other than "only". It runs again on every scope change. OK
 * closes with m_ok true; Cancel and a right click on the panel close with m_ok false.
 */
#include "edit/EditPhotoPosition.h"

#include "edit/EditScope.h"
#include "edit/FieldDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/PositionRadios.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

const long EditPhotoPosition::ID_PANEL1 = wxNewId();
const long EditPhotoPosition::ID_RADIOBOX_AREA = wxNewId();
const long EditPhotoPosition::ID_RADIOBUTTON1 = wxNewId();
const long EditPhotoPosition::ID_RADIOBUTTON2 = wxNewId();
const long EditPhotoPosition::ID_RADIOBUTTON3 = wxNewId();
const long EditPhotoPosition::ID_BUTTON_CANCEL = wxNewId();
const long EditPhotoPosition::ID_BUTTON_OK = wxNewId();

EditPhotoPosition::EditPhotoPosition(const wxString& position, bool centerOnly, wxWindow* parent, wxWindowID,
                                     const wxPoint&, const wxSize&)
    : wxDialog(parent, wxID_ANY, _("Position:Edit"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "id") {
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  m_area = edit::ScopeBox(panel, ID_RADIOBOX_AREA, _("Applies only to this ID"));
  panelSizer->Add(m_area, 0, wxALL | wxEXPAND, 5);

  auto* positionBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Image Position"));
  // wxRB_GROUP on the first button starts the group, which makes the three buttons exclude one
  // another.
  m_left = new wxRadioButton(panel, ID_RADIOBUTTON1, _("Left"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                             wxDefaultValidator, "ID_RADIOBUTTON1");
  m_center = new wxRadioButton(panel, ID_RADIOBUTTON2, _("Center"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_RADIOBUTTON2");
  // Centre starts checked; the PositionRadios call further down may check another button.
  m_center->SetValue(true);
  m_right = new wxRadioButton(panel, ID_RADIOBUTTON3, _("Right"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "ID_RADIOBUTTON3");
  for (wxRadioButton* radio : {m_left, m_center, m_right}) positionBox->Add(radio, 1, wxALL, 5);
  panelSizer->Add(positionBox, 0, wxALL | wxEXPAND, 5);
  panelSizer->Add(ui::ButtonRow({ui::NamedButton(panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL"),
                                 ui::NamedButton(panel, ID_BUTTON_OK, _("OK"), "ID_BUTTON_OK")}),
                  0, wxEXPAND, 0);
  edit::FitPanel(this, panel, panelSizer);

  Bind(wxEVT_RADIOBOX, &EditPhotoPosition::OnScope, this, ID_RADIOBOX_AREA);
  Bind(wxEVT_RADIOBUTTON, &EditPhotoPosition::OnLeft, this, ID_RADIOBUTTON1);
  Bind(wxEVT_RADIOBUTTON, &EditPhotoPosition::OnCenter, this, ID_RADIOBUTTON2);
  Bind(wxEVT_RADIOBUTTON, &EditPhotoPosition::OnRight, this, ID_RADIOBUTTON3);
  Bind(wxEVT_BUTTON, &EditPhotoPosition::OnCancel, this, ID_BUTTON_CANCEL);
  Bind(wxEVT_BUTTON, &EditPhotoPosition::OnOK, this, ID_BUTTON_OK);
  // Bound on the panel because a mouse event is not a command event and does not travel up to the
  // dialog. A right click anywhere on the panel cancels.
  panel->Bind(wxEVT_RIGHT_DOWN, &EditPhotoPosition::OnRightDown, this);
  ui::CloseOnEscape(this);

  // m_position keeps the caller's text until a radio handler fires, so OK pressed without touching
  // the buttons returns that text, even one other than L, C or R.
  m_position = position;
  m_scope = edit::kScopeOnly;
  ui::PositionRadios{m_left, m_center, m_right}.Select(position, "R");
  m_ok = false;
  m_centerOnly = centerOnly;
  // Runs only after m_scope is set, because HoldToCenter reads m_scope to decide which buttons
  // stay enabled.
  if (m_centerOnly) HoldToCenter();
}

EditPhotoPosition::~EditPhotoPosition() = default;

void EditPhotoPosition::HoldToCenter() {
  m_position = "C";
  m_center->SetValue(true);
  // Example: with the scope "only", everyRecord is false and Left and Right are disabled. After a
  // switch to the other scope they are enabled again, but m_position has just been reset to "C".
  const bool everyRecord = m_scope != edit::kScopeOnly;
  ui::PositionRadios{m_left, m_center, m_right}.EnableSides(everyRecord);
}

void EditPhotoPosition::OnScope(wxCommandEvent& event) {
  m_scope = edit::ScopeOfChoice(event.GetInt());
  // Switching the scope also discards a side already picked, so the result is centre until the
  // user picks again.
  if (m_centerOnly) HoldToCenter();
}

// A radio event fires only when its button becomes selected, so m_position follows the last button
// chosen.
void EditPhotoPosition::OnLeft(wxCommandEvent&) { m_position = "L"; }
void EditPhotoPosition::OnCenter(wxCommandEvent&) { m_position = "C"; }
void EditPhotoPosition::OnRight(wxCommandEvent&) { m_position = "R"; }

void EditPhotoPosition::OnOK(wxCommandEvent&) {
  m_ok = true;
  Close(false);
}

void EditPhotoPosition::OnCancel(wxCommandEvent&) {
  m_ok = false;
  Close(false);
}

void EditPhotoPosition::OnRightDown(wxMouseEvent&) {
  m_ok = false;
  Close(false);
}
