#pragma once
// Shared set-up of the grid viewer tests: a diary in English whose month files are written as exact
// lines, the user's hands on a viewer (tools, cell clicks, the wheel), the child windows found by
// their names, and scripted users of the search dialogs and of the settings dialogs.

#include "engine/Config.h"
#include "grid/GridViewerFrame.h"
#include "memo/TavimorMemo.h"
#include "search/HtmlViewDetailedSearch.h"
#include "search/HtmlViewSimpleSearch.h"
#include "search/P_ViewOneCleckSearch.h"
#include "support/DiaryFixture.h"
#include "support/Driver.h"
#include "viewers/P_MultiViewer.h"
#include "viewers/P_TextViewer.h"
#include "viewers/ViewerFixture.h"

#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// A diary in English that makes no news check, and a shown frame that opens the viewers.
class GridViewerTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    StoreSettings({"GEN_GET_INFO=NO"});
  }

  // A record line with the fields that the grid viewers show; '~' in the diary is a line mark.
  static wxString Record(const wxString& id, const wxString& time, const wxString& theme, const std::string& diary,
                         const wxString& weather = "Sun") {
    wxArrayString lines;
    lines.Add("Tavimor_Id=" + id);
    lines.Add("Tavimor_Time=" + time);
    lines.Add("Tavimor_Weather=" + weather);
    lines.Add("Tavimor_Theme=" + theme);
    lines.Add("Tavimor_Diary=" + RecordText(diary));
    lines.Add("Tavimor_Keyword=");
    lines.Add("Tavimor_Position=L");
    lines.Add("Tavimor_Imagelin=");
    lines.Add("Tavimor_Imageorg=");
    lines.Add("Tavimor_Hyperlink=");
    wxString line = Config().MakeRecordLine(lines);
    line.Trim();  // as the windows hold it, without its line end
    return line;
  }

  // Writes the month file ("201001.txt") with exactly these record lines and registers it.
  void WriteMonth(const wxString& name, const std::vector<wxString>& records) {
    std::string bytes;
    for (const wxString& record : records) bytes += std::string(record.utf8_str()) + "\n";
    ASSERT_TRUE(m_program.WriteFile("kestrum/data/" + name.Left(4) + "/" + name, bytes));
    StoreSettings({"NEW_GEN_DATA_FILE=" + name});
  }

  static void Tool(GridViewerFrame* viewer, long id) { ClickTool(viewer->m_toolBar, static_cast<int>(id)); }
  static wxString Status(GridViewerFrame* viewer, int field = 0) { return viewer->m_statusBar->GetStatusText(field); }

  // A click on a cell as the grid reports it.
  static void ClickCell(GridViewerFrame* viewer, int row, int column, bool right = false) {
    wxGrid* grid = viewer->m_grid;
    wxGridEvent event(grid->GetId(), right ? wxEVT_GRID_CELL_RIGHT_CLICK : wxEVT_GRID_CELL_LEFT_CLICK, grid, row,
                      column);
    grid->GetEventHandler()->ProcessEvent(event);
  }

  // A turn of the wheel over the grid's cells.
  static void Wheel(GridViewerFrame* viewer, int rotation) { TurnWheel(viewer->m_grid->GetGridWindow(), rotation); }

  // The living child frames of a viewer that carry the window name.
  template <class T>
  static std::vector<T*> Children(wxWindow* viewer, const wxString& name) {
    std::vector<T*> found;
    for (wxWindow* child : viewer->GetChildren()) {
      auto* typed = dynamic_cast<T*>(child);
      if (typed && child->GetName() == name && !child->IsBeingDeleted()) found.push_back(typed);
    }
    return found;
  }
  template <class T>
  static T* OnlyChild(wxWindow* viewer, const wxString& name) {
    const std::vector<T*> found = Children<T>(viewer, name);
    EXPECT_EQ(found.size(), 1u) << "children named " << name.utf8_str().data();
    return found.size() == 1 ? found[0] : nullptr;
  }

  // Closes a child as the user would and waits until it is gone.
  static void CloseByUser(wxFrame* child) {
    wxWeakRef<wxFrame> closing(child);
    child->Close();
    EXPECT_TRUE(WaitUntil([&] { return !closing; }));
  }

  static wxString Cell(GridViewerFrame* viewer, int row, int column) {
    return viewer->m_grid->GetCellValue(row, column);
  }
  // The ids of records in order.
  static std::string Ids(const wxArrayString& records) {
    std::string ids;
    for (const wxString& record : records) ids += Index().GetRecordField(record, "id").utf8_str().data() + std::string(" ");
    return ids;
  }
};

// What the user does in a simple or advanced search dialog: types into named fields and presses
// "Search" (or, with an empty button name, closes it). What a field showed when the dialog came
// up is kept where asked. Answers either dialog with ExpectDialog.
struct SearchAnswer {
  std::vector<std::pair<const char*, wxString>> typed;
  wxString button = "ID_BUTTON_SEARCH2";
  const char* watchedField = nullptr;
  wxString* shown = nullptr;

  int operator()(wxDialog* dialog) const {
    if (shown) *shown = Named<wxTextCtrl>(dialog, watchedField)->GetValue();
    for (const auto& field : typed) Named<wxTextCtrl>(dialog, field.first)->ChangeValue(field.second);
    PressOrClose(dialog, button);
    return wxID_OK;
  }
};

// The one-click search's user picks an entry by a key move onto it, or (-1) presses Cancel.
template <>
class wxExpectModal<P_ViewOneCleckSearch> : public wxExpectModalBase<P_ViewOneCleckSearch> {
 public:
  explicit wxExpectModal(int entry) : m_entry(entry) {}

 protected:
  int OnInvoked(P_ViewOneCleckSearch* dialog) const override {
    if (m_entry < 0) {
      Press(dialog, "ID_BUTTON1");
      return wxID_CANCEL;
    }
    auto* list = Named<wxListBox>(dialog, "ID_LISTBOX1");
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_DOWN;
    key.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(key);
    PickRow(list, m_entry);
    return wxID_OK;
  }

 private:
  int m_entry;
};

// What the user does in a grid viewer's settings dialog once it is up: any steps, then "OK",
// "Cancel" or (an empty name) the close box. The result lines it ended with are kept where asked.
template <class Dialog>
struct SettingAnswer {
  std::function<void(Dialog*)> steps;
  wxString button = "ID_BUTTON2";
  wxArrayString* result = nullptr;

  void operator()(Dialog* dialog) const {
    if (steps) steps(dialog);
    PressOrClose(dialog, button);
    if (result) *result = dialog->m_resultLines;
  }
};

// The settings dialog answered as `answer` says.
template <class Dialog>
ExpectDialog<Dialog> ExpectSettings(SettingAnswer<Dialog> answer) {
  return ExpectDialog<Dialog>(std::move(answer));
}
