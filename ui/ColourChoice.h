#pragma once
// The one colour procedure of the program. Every colour dialog shares the 16 custom colours kept in
// the setting VIEW_CUSTOM_BGCOLOR and stores them as soon as a colour is chosen, whatever then
// happens to the window around it. The dialog itself runs through a seam so that tests choose a
// colour (under wxTEST_DIALOG the GTK dialog hands back its starting colour).

#include <wx/colourdata.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

namespace ui {

// "#" and six upper-case hexadecimal digits (red, green, blue).
wxString ColourText(const wxColour& colour);
// A colour text in wxColour's text form; an invalid colour when the text is none.
wxColour ColourFromText(const wxString& text);

// Fills the 16 custom colours from a VIEW_CUSTOM_BGCOLOR value: an empty value gives 16 times
// "#40BFBF"; otherwise entry n of the comma-separated list, and an entry that is empty or no colour
// repeats the colour before it ("#40BFBF" before the first readable one).
void ReadCustomColours(const wxString& value, wxColourData& data);
// The value written back: 16 entries, each "#RRGGBB" followed by ","; a slot holding no valid
// colour is written as "#40BFBF".
wxString CustomColoursValue(const wxColourData& data);

// Runs a colour dialog over `data` (its colour and custom colours are both in and out); true for OK.
using ColourDialogRunner = std::function<bool(wxWindow* parent, const wxString& title, wxColourData& data)>;
// Replaces the dialog; an empty function restores the real one.
void SetColourDialogRunner(ColourDialogRunner runner);

// The whole procedure: the custom colours of the open diary, `start` as the starting colour (custom
// colour 15 when `start` is invalid), the dialog with its full form and `title`. On OK the custom
// colours are stored at once as the only line handed to Index::SaveSettings (a failed store is
// reported in a message), `*chosen` is set and the result is true; any other end changes and
// stores nothing.
bool PickColour(wxWindow* parent, const wxString& title, const wxColour& start, wxColour* chosen);

}  // namespace ui
