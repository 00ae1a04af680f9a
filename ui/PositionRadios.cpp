#include "ui/PositionRadios.h"

namespace ui {

wxString PositionRadios::Position() const {
  if (left->GetValue()) return "L";
  if (center->GetValue()) return "C";
  return "R";
}

void PositionRadios::Select(const wxString& position) const {
  if (position == "L" || position == "C" || position == "R") SelectOrRight(position);
}

void PositionRadios::SelectOrRight(const wxString& position) const {
  (position == "L" ? left : position == "C" ? center : right)->SetValue(true);
}

void PositionRadios::EnableSides(bool enable) const {
  left->Enable(enable);
  right->Enable(enable);
}

}  // namespace ui
