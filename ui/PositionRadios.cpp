/*
 * Maps the position letters to and from the radios of the trio, with RadioOf as the one lookup
 * from letter to button.
 */
#include "ui/PositionRadios.h"

namespace ui {

wxString PositionRadios::Position() const {
  if (left->GetValue()) return "L";
  if (center->GetValue()) return "C";
  return "R";
}

wxRadioButton* PositionRadios::RadioOf(const wxString& position) const {
  // The match is exact and case-sensitive: "l" or an empty string gives null.
  return position == "L" ? left : position == "C" ? center : position == "R" ? right : nullptr;
}

void PositionRadios::Select(const wxString& position, const wxString& otherwise) const {
  wxRadioButton* radio = RadioOf(position);
  if (!radio) radio = RadioOf(otherwise);
  if (radio) radio->SetValue(true);
}

void PositionRadios::EnableSides(bool enable) const {
  left->Enable(enable);
  right->Enable(enable);
}

}  // namespace ui
