#pragma once
// Shared set-up of the almanac tests: a diary in English, the almanac opened by a shown frame, the
// user's acts on its grid and tools, and a scripted user of its settings dialog.

#include "grid/A_SaijikiSetting.h"
#include "grid/P_Saijiki.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "viewers/ViewerFixture.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <functional>
#include <initializer_list>
#include <utility>

// A diary in English (StoreSettings and Stored reach its settings) and a shown frame that opens the almanac.
class SaijikiTest : public ViewerTest {
 protected:
  // The almanac as the main frame opens it: a child of the caller, shown.
  P_Saijiki* Open() {
    auto* almanac = new P_Saijiki(m_frame, wxID_ANY);
    almanac->Show();
    return almanac;
  }

  static int ThisYear() { return wxDateTime::Now().GetYear(); }
  static const char* File() { return "kestrum/saijiki.dat"; }

  static void Tool(P_Saijiki* almanac, long id) { ClickTool(almanac->m_toolBar, static_cast<int>(id)); }
  // A turn of the wheel over the grid's cells.
  static void Wheel(P_Saijiki* almanac, int rotation) { TurnWheel(almanac->m_grid->GetGridWindow(), rotation); }
  static wxString Status(P_Saijiki* almanac) { return almanac->m_statusBar->GetStatusText(0); }
  static wxString FirstLabel(P_Saijiki* almanac) { return almanac->m_grid->GetColLabelValue(0); }
  // The user opens a cell's editor: its field, holding the cell's text; null when none opened.
  static wxTextCtrl* OpenEditor(P_Saijiki* almanac, int row, int column) {
    wxGrid* grid = almanac->m_grid;
    grid->SetGridCursor(row, column);
    grid->EnableCellEditControl();
    if (!grid->IsCellEditControlShown()) return nullptr;
    wxGridCellEditor* editor = grid->GetCellEditor(row, column);
    auto* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    return field;
  }
  // The user starts typing in a cell: its editor opens, holding the text, not yet entered.
  static void TypeWithoutEntering(P_Saijiki* almanac, int row, int column, const wxString& text) {
    wxTextCtrl* field = OpenEditor(almanac, row, column);
    ASSERT_TRUE(field);
    field->ChangeValue(text);
  }
};

inline wxArrayString FieldTexts(A_SaijikiSetting* dialog) {
  wxArrayString texts;
  for (wxTextCtrl* field : {dialog->m_widthField, dialog->m_heightField, dialog->m_cellWidthField,
                            dialog->m_cellHeightField, dialog->m_periodField})
    texts.Add(field->GetValue());
  return texts;
}

// What the user does in the almanac's settings dialog once it is up: any steps, then "OK",
// "Cancel" or (an empty name) the close box. What the five fields showed when it came up, and the
// result lines it ended with, are kept where given. Answers the dialog with ExpectDialog.
struct SaijikiSettingAnswer {
  std::function<void(A_SaijikiSetting*)> steps;
  wxString button;
  wxArrayString* shown = nullptr;
  wxArrayString* result = nullptr;

  void operator()(A_SaijikiSetting* dialog) const {
    if (shown) *shown = FieldTexts(dialog);
    if (steps) steps(dialog);
    PressOrClose(dialog, button);
    if (result) *result = dialog->m_resultLines;
  }
};

// Types the five fields of the dialog: frame width and height, cell width and height, period.
inline std::function<void(A_SaijikiSetting*)> TypeFields(const wxString& frameWidth, const wxString& frameHeight,
                                                         const wxString& cellWidth, const wxString& cellHeight,
                                                         const wxString& period) {
  return [=](A_SaijikiSetting* dialog) {
    dialog->m_widthField->ChangeValue(frameWidth);
    dialog->m_heightField->ChangeValue(frameHeight);
    dialog->m_cellWidthField->ChangeValue(cellWidth);
    dialog->m_cellHeightField->ChangeValue(cellHeight);
    dialog->m_periodField->ChangeValue(period);
  };
}
