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
  // Sets the radio of "L", "C" or "R"; any other position sets the radio of `otherwise`, or leaves
  // the trio as it stands when that is none of them either.
  void Select(const wxString& position, const wxString& otherwise = wxString()) const;
  // Left and Right usable or not; Center always is.
  void EnableSides(bool enable) const;

 private:
  wxRadioButton* RadioOf(const wxString& position) const;
};

}  // namespace ui
