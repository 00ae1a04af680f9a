/*
 * Colour choosing for the whole program: PickColour reads the 16 custom colours from the diary's
 * VIEW_CUSTOM_BGCOLOR setting, runs the dialog through a replaceable runner, and on OK stores the
 * custom colours as a single setting line before handing back the chosen colour. ColourText and
 * ColourFromText convert between colours and their text.
 */
#include "ui/ColourChoice.h"

#include "engine/Index.h"
#include "ui/SettingsDialog.h"

#include <wx/colordlg.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

namespace ui {
namespace {

const char* const kDefaultCustomColour = "#40BFBF";

ColourDialogRunner& Runner() {
  // One runner per process, empty until a test sets one; while it is empty the real dialog runs.
  static ColourDialogRunner runner;
  return runner;
}

bool RunRealDialog(wxWindow* parent, const wxString& title, wxColourData& data) {
  wxColourDialog dialog(parent, &data);
  dialog.SetTitle(title);
  if (dialog.ShowModal() != wxID_OK) return false;
  // The dialog works on its own copy of the data, so the result is copied back.
  data = dialog.GetColourData();
  return true;
}

}  // namespace

wxString ColourText(const wxColour& colour) {
  return wxString::Format("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
}

wxColour ColourFromText(const wxString& text) {
  wxColour colour;
  if (text.empty() || !colour.Set(text)) return wxColour();
  return colour;
}

void ReadCustomColours(const wxString& value, wxColourData& data) {
  wxArrayString entries = wxStringTokenize(value, ",", wxTOKEN_RET_EMPTY_ALL);
  wxColour working(kDefaultCustomColour);
  for (int slot = 0; slot < wxColourData::NUM_CUSTOM; ++slot) {
    const wxString entry = slot < static_cast<int>(entries.size()) ? entries[slot] : wxString();
    const wxColour read = ColourFromText(entry);
    // An empty, unreadable or missing entry keeps the last good colour: for "#FF0000,,x" all 16
    // slots get #FF0000.
    if (read.IsOk()) working = read;
    data.SetCustomColour(slot, working);
  }
}

wxString CustomColoursValue(const wxColourData& data) {
  wxString value;
  for (int slot = 0; slot < wxColourData::NUM_CUSTOM; ++slot) {
    const wxColour colour = data.GetCustomColour(slot);
    value << (colour.IsOk() ? ColourText(colour) : wxString(kDefaultCustomColour)) << ",";
  }
  return value;
}

void SetColourDialogRunner(ColourDialogRunner runner) { Runner() = std::move(runner); }

bool PickColour(wxWindow* parent, const wxString& title, const wxColour& start, wxColour* chosen) {
  Index index;
  wxColourData data;
  data.SetChooseFull(true);
  ReadCustomColours(index.GetCustomBgColor(), data);
  // Slot NUM_CUSTOM - 1 is custom colour 15, the last one.
  data.SetColour(start.IsOk() ? start : data.GetCustomColour(wxColourData::NUM_CUSTOM - 1));

  const bool ok = Runner() ? Runner()(parent, title, data) : RunRealDialog(parent, title, data);
  if (!ok) return false;

  wxArrayString line;
  line.Add("VIEW_CUSTOM_BGCOLOR=" + CustomColoursValue(data));
  // The chosen colour still counts when this fails; only the custom colours are lost for the next dialog.
  StoreSettingLines(index, line, parent);
  if (chosen) *chosen = data.GetColour();
  return true;
}

}  // namespace ui
