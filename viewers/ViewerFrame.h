#pragma once
// The frame that the diary viewer and the Toki viewer share: on the left a date picker, the
// one-click list of saved searches and the list of dates; on the right two HTML panes, the second
// shown only in two-screen mode; a tool bar of picture tools and a status bar of two fields. Each
// viewer keeps its own facade, its print object (made anew by each load), the saved searches of
// its one-click list and the memo window that "Recording fixes" opened last.

#include "engine/Index.h"
#include "ui/KeptWindow.h"
#include "ui/Openers.h"
#include "ui/ToolBar.h"
#include "ui/WorkInBackground.h"
#include "viewers/DateListBox.h"
#include "viewers/PagePrinter.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/frame.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class HtmlWindow;
class wxDatePickerCtrl;
class wxListBox;
class wxMenuBar;
class wxStatusBar;
class wxToolBar;

class ViewerFrame : public wxFrame {
 public:
  ~ViewerFrame() override;

  // True while the records the viewer opens on are read, beside the windows: the viewer is up and
  // every window answers meanwhile; its commands, picker and lists are greyed and take nothing, and
  // its panes show no page yet.
  bool Opening() const { return m_opening != nullptr; }

  // The picker's date as a date text ("%Y/%m/%d" as the catalogue translates it).
  wxString PickerDateText() const;
  static wxString DateText(const wxDateTime& date);

  // ---- controls ----
  wxDatePickerCtrl* m_datePicker = nullptr;
  wxListBox* m_oneClickList = nullptr;
  DateListBox* m_dateListBox = nullptr;
  HtmlWindow* m_pane1 = nullptr;
  HtmlWindow* m_pane2 = nullptr;
  wxToolBar* m_toolBar = nullptr;
  wxStatusBar* m_statusBar = nullptr;

  Index m_index;
  std::unique_ptr<PagePrinter> m_printing;  // none until a load finds month files
  wxArrayString m_oneClickConditions;  // at the index of the one-click list
  bool m_twoScreens = false;
  KeptWindow m_memo;  // the memo window that "Recording fixes" opened last

 protected:
  // The identifiers of the controls, and the window name of the date picker.
  struct ControlIds {
    long datePicker;
    long oneClickList;
    long dateList;
    long pane1;
    long pane2;
    long panel;
    long toolBar;
    long statusBar;
    const char* datePickerName;
  };
  // A menu item; the id 0 stands for a separator.
  struct MenuItem {
    long id;
    wxString label;
  };
  // A command: its menu item and its tool (0 for none), and its handler.
  template <class Viewer>
  struct Command {
    long menuId;
    long toolId;
    void (Viewer::*handler)(wxCommandEvent&);
  };

  // Builds the frame with its icon, the panel and the controls (pane 2 hidden). The viewer then
  // sets its menu bar and calls BuildToolBar and FinishFrame.
  ViewerFrame(wxWindow* parent, wxWindowID id, const wxString& title, const ControlIds& ids);
  void BuildToolBar(const std::vector<ui::Tool>& tools);
  // Appends a menu of these items to the menu bar.
  static void AppendMenu(wxMenuBar* menuBar, const wxString& title, std::initializer_list<MenuItem> items);
  // The "Search" menu: "Simple Search", "Advanced Search", "Clear Search".
  static void AppendSearchMenu(wxMenuBar* menuBar, long simpleId, long advancedId, long clearId);
  // Binds each command's menu item and tool to its handler.
  template <class Viewer>
  void BindCommandTable(Viewer* viewer, std::initializer_list<Command<Viewer>> commands) {
    for (const Command<Viewer>& command : commands) {
      if (command.menuId) Bind(wxEVT_MENU, command.handler, viewer, command.menuId);
      if (command.toolId) Bind(wxEVT_TOOL, command.handler, viewer, command.toolId);
    }
  }
  // The status bar, and the frame fitted to its layout, which becomes its minimum size.
  void FinishFrame();
  // The two lists call back only on selections the user makes.
  void BindLists(std::function<void(int item)> oneClickPicked, std::function<void(int item)> datePicked);

  // The first step of a viewer's opening, taken before its frame builds its controls: the settings
  // read and, when they register month files, `read` begun beside the windows with them (with a
  // facade of its own), into `records`.
  template <class Read>
  struct OpeningRead {
    wxArrayString settingLines;
    std::shared_ptr<Read> records = std::make_shared<Read>();
    std::unique_ptr<ui::WorkForAWindow> reading;  // none when no month file is registered
  };
  template <class Read>
  static OpeningRead<Read> BeginOpening(void (*read)(const wxArrayString& monthFiles, Read& into)) {
    OpeningRead<Read> opening;
    Index index;
    opening.settingLines = index.LoadSettings();
    const wxArrayString monthFiles = index.GetMonthFileNames(opening.settingLines);
    if (!monthFiles.empty())
      opening.reading = std::make_unique<ui::WorkForAWindow>(
          [read, into = opening.records, monthFiles] { read(monthFiles, *into); });
    return opening;
  }
  // The viewer is up and says that it reads; once the reading has ended, `arrived` takes what it
  // read on the window's thread, and the commands answer again. A viewer closed meanwhile takes
  // nothing.
  void OpenReading(std::unique_ptr<ui::WorkForAWindow> reading, std::function<void()> arrived);
  // Commands given while the viewer opens are not taken.
  bool TryBefore(wxEvent& event) override;

  // Reads the saved searches into the one-click list, nothing selected.
  void LoadOneClickList();
  // The one-click search of the list's item over every record; an item out of range runs nothing.
  ui::SearchRun RunOneClickItem(int item, const wxArrayString& allRecords);
  // A new print object for the load that found month files.
  void RenewPrintObject();
  // Sets the picker from code (which raises no date-changed event); an invalid date is not set.
  void SetPicker(const wxDateTime& date);
  // Shows or hides pane 2 as two-screen mode says, and lays the panes out again.
  void ShowPaneTwo(bool shown);
  // Flips two-screen mode; no page is built: pane 2 already holds its page.
  void SwitchTwoScreens();
  // "Recording fixes" over pane 1's records and, in two-screen mode, pane 2's.
  void HandOverShownRecord(const wxArrayString& pane1, const wxArrayString& pane2,
                           const std::function<void()>& reportNoRecord);
  // The page that says "The target was not found.", in the frame of the design.
  wxString NotFoundPage(const wxArrayString& viewLines);

 private:
  // Greys the commands, the picker and the lists while the viewer opens, and gives them back.
  void EnableCommands(bool enabled);

  const ControlIds m_ids;
  std::unique_ptr<ui::WorkForAWindow> m_opening;  // while the opening's records are read
};
