// Escape closes every dialog of the program the way its close box does: a close request, no
// button handler run, nothing chosen.

#include "app/KestrumLanguage.h"
#include "app/KestrumSetPW.h"
#include "app/TavimorMainSetting.h"
#include "design/P_DesignEditer.h"
#include "engine/Index.h"
#include "grid/A_SaijikiSetting.h"
#include "grid/A_ViewGridTextDiarySetting.h"
#include "grid/A_ViewGridTextFilerSetting.h"
#include "grid/A_ViewGridTextListerSetting.h"
#include "exchange/KestrumExport.h"
#include "pickers/A_FiniteEditor.h"
#include "pickers/A_KeywordEditor.h"
#include "pickers/A_MemoFinite.h"
#include "pickers/EditDateCalendar.h"
#include "pickers/EditDateTime.h"
#include "pickers/MemoEmoji.h"
#include "pickers/MemoFinite.h"
#include "pickers/MemoWeather.h"
#include "support/Driver.h"
#include "support/ProgramFolder.h"
#include "support/Seams.h"
#include "viewers/FrameSizeSetting.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

// Each test starts from a new diary in the program folder and a shown frame named "caller" that
// serves as parent for the dialogs; TearDown destroys that frame and pumps events so the deferred
// destruction finishes before the next test.
class EscapeTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    // The assertion ends SetUp early if the diary cannot be created, so no test runs without one.
    ASSERT_TRUE(Index().CreateNewDiary(m_program.Path()));
    m_frame = new wxFrame(nullptr, wxID_ANY, "caller");
    m_frame->Show();
  }
  void TearDown() override {
    m_frame->Destroy();
    // Destroy on a top-level window only schedules its deletion; the pump lets it happen now.
    PumpEvents();
  }
  wxFrame* m_frame = nullptr;
};

// A key as the toolkit delivers it: first as a char hook at the focused window (here a control of
// the dialog, or `target`), from where it travels up to the dialog.
bool SendKey(wxDialog* dialog, int key, int modifiers = wxMOD_NONE, wxWindow* target = nullptr) {
  // Without a target, the last child in creation order that accepts focus stands in for the
  // focused window; a dialog with no such child gets the key itself.
  if (!target) {
    target = dialog;
    for (wxWindow* child : dialog->GetChildren())
      if (child->AcceptsFocus()) target = child;
  }
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = key;
  // Only the Control modifier is carried; any other bit in `modifiers` is dropped.
  event.m_controlDown = modifiers & wxMOD_CONTROL;
  event.SetEventObject(target);
  // The result tells whether some handler processed the event; the tests here do not read it.
  return target->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

TEST_F(EscapeTest, EscapeClosesEveryDialogAsItsCloseBoxDoes) {
  struct Case {
    const char* name;
    std::function<wxDialog*(wxWindow*)> make;
    // The fixed-phrase editor's check returns false outright, so for it only the result, the close
    // count and the button count decide the case.
    std::function<bool(wxDialog*)> chose;  // what the caller would read as a choice
  };
  const Case cases[] = {
      {"language", [](wxWindow*) { return new KestrumLanguage(nullptr); },
       [](wxDialog* d) { return static_cast<KestrumLanguage*>(d)->m_chosen; }},
      {"password", [](wxWindow* p) { return new KestrumSetPW("message", p); },
       [](wxDialog* d) { auto* pw = static_cast<KestrumSetPW*>(d); return pw->m_chosen || pw->m_released; }},
      {"general settings", [](wxWindow* p) { return new P_TavimorMainSetting(p); },
       [](wxDialog* d) { return static_cast<P_TavimorMainSetting*>(d)->m_chosen; }},
      {"weather", [](wxWindow* p) { return new MemoWeather(p); },
       [](wxDialog* d) { return !static_cast<MemoWeather*>(d)->m_result.empty(); }},
      {"emoji", [](wxWindow* p) { return new MemoEmoji(p); },
       [](wxDialog* d) { return static_cast<MemoEmoji*>(d)->m_chosen; }},
      {"fixed-phrase chooser", [](wxWindow* p) { return new MemoFinite(wxArrayString(), p); },
       [](wxDialog* d) { return static_cast<MemoFinite*>(d)->m_chosen; }},
      {"fixed-phrase picker", [](wxWindow* p) { return new A_MemoFinite(p); },
       [](wxDialog* d) { return static_cast<A_MemoFinite*>(d)->m_chosen; }},
      {"date and time", [](wxWindow* p) { return new EditDateTime("2024/03/01 10:20:30", p); },
       [](wxDialog* d) { return static_cast<EditDateTime*>(d)->m_chosen; }},
      {"calendar", [](wxWindow* p) { return new EditDateCalendar(p); },
       [](wxDialog* d) { return static_cast<EditDateCalendar*>(d)->m_chosen; }},
      {"fixed-phrase editor", [](wxWindow* p) { return new A_FiniteEditor(p); }, [](wxDialog*) { return false; }},
      {"keyword editor", [](wxWindow* p) { return new A_KeywordEditor(p); },
       [](wxDialog* d) { return static_cast<A_KeywordEditor*>(d)->m_chosen; }},
      {"almanac settings", [](wxWindow* p) { return new A_SaijikiSetting(p); },
       [](wxDialog* d) { return static_cast<A_SaijikiSetting*>(d)->m_chosen; }},
      {"grid list settings", [](wxWindow* p) { return new A_ViewGridTextListerSetting(p); },
       [](wxDialog* d) { return static_cast<SettingsDialog*>(d)->m_chosen; }},
      {"grid year table settings", [](wxWindow* p) { return new A_ViewGridTextFilerSetting(p); },
       [](wxDialog* d) { return static_cast<SettingsDialog*>(d)->m_chosen; }},
      {"grid day table settings", [](wxWindow* p) { return new A_ViewGridTextDiarySetting(p); },
       [](wxDialog* d) { return static_cast<SettingsDialog*>(d)->m_chosen; }},
      {"text viewer settings", [](wxWindow* p) { return new A_TextViewerSetting(p); },
       [](wxDialog* d) { return static_cast<SettingsDialog*>(d)->m_chosen; }},
      {"multi viewer settings", [](wxWindow* p) { return new A_MultiViewerSetting(p); },
       [](wxDialog* d) { return static_cast<SettingsDialog*>(d)->m_chosen; }},
      {"export", [](wxWindow* p) { return new KestrumExport(wxArrayString(), p); },
       [](wxDialog* d) { return static_cast<KestrumExport*>(d)->m_exported; }},
      {"design editor", [](wxWindow* p) { return new P_DesignEditer(p); },
       [](wxDialog* d) { return static_cast<P_DesignEditer*>(d)->m_changed; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every dialog gets the caller frame as parent except the language dialog, whose factory
    // ignores it and passes nullptr.
    wxDialog* dialog = c.make(m_frame);
    int closeRequests = 0;
    // Skip lets the dialog's own close handling go on, so counting does not keep the close from
    // happening.
    dialog->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
      ++closeRequests;
      event.Skip();
    });
    int buttonsRun = 0;
    // Button events are command events that travel up to the dialog, so an Escape that ran a
    // button would normally raise this count.
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
      ++buttonsRun;
      event.Skip();
    });

    // The lambda runs while the dialog is modal, and RunModal returns the code the modal loop
    // ended with.
    const int result = RunModal(*dialog, [&] {
      SendKey(dialog, 'A');  // other keys go on to the controls
      // Ctrl+Escape must not close; the check right after it runs inside the modal loop, before
      // plain Escape is sent.
      SendKey(dialog, WXK_ESCAPE, wxMOD_CONTROL);
      EXPECT_EQ(closeRequests, 0);
      SendKey(dialog, WXK_ESCAPE);
    });
    // A close request ends the modal loop with wxID_CANCEL, as the close box does.
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(buttonsRun, 0);
    EXPECT_FALSE(c.chose(dialog));
    // Each dialog is destroyed and the events pumped before the next case, so no window of one
    // case is left over for the next.
    dialog->Destroy();
    PumpEvents();
  }
}

TEST_F(EscapeTest, EscapeInAGridCellBeingEditedStaysWithTheCell) {
  // A one-row fixed-phrase list gives the editor's grid a cell at row 0, column 1 to edit.
  ASSERT_TRUE(m_program.WriteFile("kestrum/finite_list.cfg", "Name\x07Text\x07\n"));
  auto* editor = new A_FiniteEditor(m_frame);
  editor->Show();
  int closeRequests = 0;
  editor->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
    ++closeRequests;
    event.Skip();
  });
  auto* grid = Named<wxGrid>(editor, "ID_GRID_FINITEDB");
  grid->SetGridCursor(0, 1);
  grid->EnableCellEditControl();
  ASSERT_TRUE(grid->IsCellEditControlShown());
  // The editor returned here carries a reference, released by the DecRef below once its control
  // has been used.
  wxGridCellEditor* cell = grid->GetCellEditor(0, 1);
  // The key starts at the cell's edit control, as it would while the user types in the cell.
  SendKey(editor, WXK_ESCAPE, wxMOD_NONE, cell->GetControl());
  cell->DecRef();
  // While the cell is being edited, Escape goes to the cell: no close request and the editor stays
  // shown.
  EXPECT_EQ(closeRequests, 0);
  EXPECT_TRUE(editor->IsShown());

  // With editing ended, the same Escape sent at the grid now reaches the dialog and asks it to
  // close exactly once.
  grid->DisableCellEditControl();
  SendKey(editor, WXK_ESCAPE, wxMOD_NONE, grid);
  EXPECT_EQ(closeRequests, 1);
  editor->Destroy();
  PumpEvents();
}
