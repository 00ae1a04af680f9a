#pragma once
// The Left / Center / Right radio trio of a picture's position, and the letters a record stores for
// it ("L", "C", "R"). Every dialog with the trio reads and sets it here.

#include <wx/radiobut.h>
#include <wx/string.h>

namespace ui {

struct PositionRadios {
  wxRadioButton* left;
  wxRadioButton* center;
  wxRadioButton* right;

  // "L", "C" or "R": "R" when neither Left nor Center is set.
  wxString Position() const;
  // Sets the radio of "L", "C" or "R"; any other position leaves the trio as it stands.
  void Select(const wxString& position) const;
  // Sets the radio of "L" or "C", and Right for any other position.
  void SelectOrRight(const wxString& position) const;
  // Left and Right usable or not; Center always is.
  void EnableSides(bool enable) const;
};

}  // namespace ui
