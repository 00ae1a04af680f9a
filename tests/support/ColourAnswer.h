#pragma once
// Answers the program's colour dialog while alive: OK with a chosen colour (and custom colours
// changed as a user would change them), or Cancel. It records what the dialog was shown.

#include "ui/ColourChoice.h"

#include <wx/colourdata.h>

#include <map>

class ColourAnswer {
 public:
  // Ends every colour dialog with OK on `colour`, first setting the custom colour slots given.
  explicit ColourAnswer(const wxColour& colour, std::map<int, wxColour> customChanges = {})
      : m_ok(true), m_colour(colour), m_customChanges(std::move(customChanges)) {
    Install();
  }
  // Ends every colour dialog with Cancel.
  static ColourAnswer Cancelling() { return ColourAnswer(); }

  ColourAnswer(ColourAnswer&& other) noexcept
      : runs(other.runs), title(other.title), shown(other.shown), m_ok(other.m_ok),
        m_colour(other.m_colour), m_customChanges(std::move(other.m_customChanges)) {
    Install();
  }
  ~ColourAnswer() { ui::SetColourDialogRunner(nullptr); }

  int runs = 0;
  wxString title;     // of the last dialog
  wxColourData shown;  // as the last dialog was handed it: starting colour and custom colours

 private:
  ColourAnswer() : m_ok(false) { Install(); }

  void Install() {
    ui::SetColourDialogRunner([this](wxWindow*, const wxString& dialogTitle, wxColourData& data) {
      ++runs;
      title = dialogTitle;
      shown = data;
      if (!m_ok) return false;
      for (const auto& [slot, colour] : m_customChanges) data.SetCustomColour(slot, colour);
      data.SetColour(m_colour);
      return true;
    });
  }

  bool m_ok;
  wxColour m_colour;
  std::map<int, wxColour> m_customChanges;
};
