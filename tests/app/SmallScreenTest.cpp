// The windows on a small screen: each opens within the client area of its display, each of its
// named controls gets at least its best size and lies within the window, and its status bar shows
// its text whole, in English and Japanese.
// The suite runs this program on a 1280 x 1024 screen and once more on a screen of 800 x 600
// (tests/CMakeLists.txt), where TAVIMOR_SCREEN names the size the display must have.

#include "app/Catalogues.h"
#include "app/KestrumLanguage.h"
#include "app/KestrumSetPW.h"
#include "app/TavimorMainSetting.h"
#include "edit/EditJournal.h"
#include "edit/EditKeyword.h"
#include "edit/EditPhotoPosition.h"
#include "edit/KestrumHyperlink.h"
#include "edit/P_EditPhoto.h"
#include "exchange/KestrumInport.h"
#include "grid/A_SaijikiSetting.h"
#include "grid/A_ViewGridTextDiarySetting.h"
#include "grid/A_ViewGridTextFilerSetting.h"
#include "grid/A_ViewGridTextListerSetting.h"
#include "grid/P_Saijiki.h"
#include "grid/P_ViewGridTextDiary.h"
#include "grid/P_ViewGridTextFile.h"
#include "grid/P_ViewGridTextFileList.h"
#include "memo/A_TavimorMemoSetting.h"
#include "memo/MemoSingleSelect.h"
#include "pickers/A_FiniteEditor.h"
#include "pickers/A_KeywordEditor.h"
#include "pickers/A_MemoFinite.h"
#include "pickers/EditDateCalendar.h"
#include "pickers/EditDateTime.h"
#include "pickers/MemoEmoji.h"
#include "pickers/MemoFinite.h"
#include "pickers/MemoWeather.h"
#include "search/HtmlViewDetailedSearch.h"
#include "search/HtmlViewSimpleSearch.h"
#include "search/P_ViewOneCleckSearch.h"
#include "viewers/FrameSizeSetting.h"
#include "viewers/P_MultiViewer.h"
#include "viewers/P_TextViewer.h"
#include "viewers/ViewerSettingDialog.h"
#include "app/TavimorMain.h"
#include "design/P_DesignEditer.h"
#include "edit/PX_Edit.h"
#include "exchange/KestrumExport.h"
#include "memo/TavimorMemo.h"
#include "support/Driver.h"
#include "ui/DisplayFit.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include "MainFrameDiary.h"

#include <wx/checklst.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/combobox.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/vlbox.h>
#include <wx/scrolwin.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

wxString Shown(const wxRect& rect) {
  return wxString::Format("%d,%d %dx%d", rect.x, rect.y, rect.width, rect.height);
}

// The client area of the screen the test runs on; with TAVIMOR_SCREEN set ("800x600") the test
// first checks that the display is of that size.
wxRect ScreenArea() {
  wxString wanted;
  if (wxGetEnv("TAVIMOR_SCREEN", &wanted)) {
    const wxSize size = wxDisplay(0u).GetGeometry().GetSize();
    EXPECT_EQ(wxString::Format("%dx%d", size.x, size.y), wanted) << "the display the test was meant for";
  }
  return wxDisplay(0u).GetClientArea();
}

// A control is readable when it has at least its best size and its rectangle lies within every
// window that holds it (else the holder cuts it off).
void ExpectReadable(wxWindow* top, const wxString& name) {
  wxWindow* control = wxWindow::FindWindowByName(name, top);
  ASSERT_NE(control, nullptr) << name;
  if (!control->IsShown()) return;
  const wxSize best = control->GetBestSize();
  EXPECT_GE(control->GetSize().x, best.x) << name << " is narrower than it needs";
  EXPECT_GE(control->GetSize().y, best.y) << name << " is lower than it needs";
  wxRect rect = control->GetScreenRect();
  for (wxWindow* holder = control->GetParent(); holder; holder = holder->GetParent()) {
    wxRect visible(holder->ClientToScreen(wxPoint(0, 0)), holder->GetClientSize());
    // A holder that scrolls shows all of its area, a part at a time.
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(holder);
    if (scrolled)
      visible = wxRect(scrolled->ClientToScreen(scrolled->CalcScrolledPosition(wxPoint(0, 0))), scrolled->GetVirtualSize());
    EXPECT_TRUE(visible.Contains(rect)) << name << " is cut by " << holder->GetName() << ": " << Shown(rect)
                                        << " shown in " << Shown(visible);
    // Past a holder that scrolls, it is that holder that must be seen whole.
    if (scrolled) rect = scrolled->GetScreenRect();
    if (holder == top) break;
  }
}

// Each field of a frame's status bar is tall enough for the text it shows and for a message of
// the interface's language (Japanese glyphs come from a taller font than the bar was sized for).
void ExpectStatusReadable(wxTopLevelWindow* window) {
  auto* frame = dynamic_cast<wxFrame*>(window);
  wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
  if (!bar) return;
  for (int field = 0; field < bar->GetFieldsCount(); ++field) {
    wxRect rect;
    ASSERT_TRUE(bar->GetFieldRect(field, rect));
    for (const wxString& text : {bar->GetStatusText(field), wxGetTranslation("Save completed")})
      EXPECT_GE(rect.height, bar->GetTextExtent(text).y) << "status field " << field << " cuts \"" << text << "\"";
  }
}

// Checked once the window stands where it stays (a window manager places and frames it after it is
// shown).
void ExpectWithinScreen(wxTopLevelWindow* window, const wxRect& area) {
  ASSERT_TRUE(WaitUntilPlaced(window)) << window->GetTitle() << " keeps moving";
  const wxRect rect = window->GetScreenRect();
  EXPECT_TRUE(area.Contains(rect)) << window->GetTitle() << ": " << rect.x << "," << rect.y << " " << rect.width << "x"
                                   << rect.height << " on " << area.width << "x" << area.height;
}

class SmallScreenTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    MainFrameDiaryTest::SetUp();
    ui::FitWindowsToDisplayWhenShown();  // as the start-up does
  }
  void TearDown() override {
    MainFrameDiaryTest::TearDown();
    InstallCatalogues(m_program.Abs("share/tavimor/locale"), "en");
    wxTranslations::Set(nullptr);
  }
};

// A window, how it opens and the names of the controls that must be readable.
struct Window {
  const char* what;
  std::function<wxTopLevelWindow*(wxWindow* parent)> open;
  std::vector<const char*> controls;
};

}  // namespace

namespace {

// The windows a control does not need to be seen whole in: they scroll what they hold.
bool ScrollsItsContent(wxWindow* control) {
  return dynamic_cast<wxGrid*>(control) || dynamic_cast<wxHtmlWindow*>(control) || dynamic_cast<wxListBox*>(control) ||
         dynamic_cast<wxVListBox*>(control) || dynamic_cast<wxCheckListBox*>(control) ||
         dynamic_cast<wxListCtrl*>(control) || dynamic_cast<wxScrolledWindow*>(control) ||
         (dynamic_cast<wxTextCtrl*>(control) && control->HasFlag(wxTE_MULTILINE));
}

// Every control a window shows (not the windows of its own: a status bar, a tool bar, the
// windows that hold others), depth first.
void CollectControls(wxWindow* holder, std::vector<wxWindow*>& controls) {
  for (wxWindow* child : holder->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShown()) continue;
    if (dynamic_cast<wxStatusBar*>(child) || dynamic_cast<wxToolBar*>(child)) continue;
    if (dynamic_cast<wxControl*>(child) && !dynamic_cast<wxToolBar*>(child)) controls.push_back(child);
    if (!ScrollsItsContent(child)) CollectControls(child, controls);
  }
}

// The calendar draws its month and year controls over its own top as windows of its holder, and
// reports its size without them.
bool IsCalendar(wxWindow* control) { return dynamic_cast<wxGenericCalendarCtrl*>(control) != nullptr; }

// Two controls of one holder may share pixels only where one is a box drawn around the other, or
// the calendar's own month and year.
bool Overlap(wxWindow* first, wxWindow* second) {
  const wxRect a = first->GetRect();
  const wxRect b = second->GetRect();
  if (!a.Intersects(b)) return false;
  if (IsCalendar(first) || IsCalendar(second)) return false;
  if (dynamic_cast<wxStaticBox*>(first) && !dynamic_cast<wxStaticBox*>(second) && a.Contains(b)) return false;
  if (dynamic_cast<wxStaticBox*>(second) && !dynamic_cast<wxStaticBox*>(first) && b.Contains(a)) return false;
  return true;
}

wxString Described(wxWindow* control) {
  wxString label = control->GetLabel();
  if (label.length() > 40) label = label.Left(40) + "...";
  return control->GetClassInfo()->GetClassName() + wxString(" ") + control->GetName() + " \"" + label + "\"";
}

// A field the user types into is whole when it shows a line of its text and at least a few
// characters: the width it asks for by default is no need. A notebook or a box holds controls that
// are checked themselves.
bool IsTypingField(wxWindow* control) {
  return dynamic_cast<wxTextCtrl*>(control) || dynamic_cast<wxSpinCtrl*>(control) ||
         dynamic_cast<wxComboBox*>(control);
}

void ExpectLargeEnough(wxWindow* control, const wxString& what) {
  if (ScrollsItsContent(control) || dynamic_cast<wxStaticBox*>(control) || dynamic_cast<wxNotebook*>(control) ||
      IsCalendar(control))
    return;
  const wxSize size = control->GetSize();
  if (IsTypingField(control)) {
    auto* entry = dynamic_cast<wxTextEntry*>(control);
    const wxString value = entry ? entry->GetValue() : wxString();
    const int shown = std::max(control->GetTextExtent(value).x, control->GetTextExtent("000").x) + 12;
    EXPECT_GE(size.x, shown) << what << " is too narrow to show its text";
    EXPECT_GE(size.y, control->GetCharHeight() + 4) << what << " is too low for a line of text";
    return;
  }
  const wxSize best = control->GetBestSize();
  EXPECT_GE(size.x, best.x) << what << " is narrower than it needs";
  EXPECT_GE(size.y, best.y) << what << " is lower than it needs";
}

// With TAVIMOR_SHOTS naming a folder, each window checked is saved there as a picture of the
// screen where it stands, to be looked at by a person (with xwd and netpbm's tools).
void SaveShotWhenAsked(wxTopLevelWindow* window, const wxString& what) {
  wxString folder;
  if (!wxGetEnv("TAVIMOR_SHOTS", &folder)) return;
  PumpEvents();
  const wxRect rect = window->GetScreenRect().Intersect(wxDisplay(0u).GetGeometry());
  wxString name = what + ".png";
  name.Replace(" ", "_");
  wxExecute(wxString::Format("sh -c 'xwd -root -silent | xwdtopnm 2>/dev/null | pamcut %d %d %d %d | pnmtopng > \"%s\"'",
                             rect.x, rect.y, rect.width, rect.height, folder + "/" + name),
            wxEXEC_SYNC);
}

// Each control of the window is large enough (above), lies within every window that holds it, and
// no two controls of one holder are drawn over each other; the title is not cut by the frame the
// desktop draws around it (in bold, beside the window's icon and its minimise, maximise and close
// buttons: about 120 pixels under openbox).
void ExpectEveryControlWhole(wxTopLevelWindow* top) {
  const wxFont bold = top->GetFont().Bold();
  int titleWidth = 0;
  top->GetTextExtent(top->GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &bold);
  EXPECT_GE(top->GetSize().x, titleWidth + 120) << "the title \"" << top->GetTitle() << "\" is cut";
  std::vector<wxWindow*> controls;
  CollectControls(top, controls);
  for (wxWindow* control : controls) {
    const wxString what = Described(control);
    ExpectLargeEnough(control, what);
    wxRect rect = control->GetScreenRect();
    for (wxWindow* holder = control->GetParent(); holder; holder = holder->GetParent()) {
      wxRect visible(holder->ClientToScreen(wxPoint(0, 0)), holder->GetClientSize());
      auto* scrolled = dynamic_cast<wxScrolledWindow*>(holder);
      if (scrolled)
        visible = wxRect(scrolled->ClientToScreen(scrolled->CalcScrolledPosition(wxPoint(0, 0))),
                         scrolled->GetVirtualSize());
      EXPECT_TRUE(visible.Contains(rect)) << what << " is cut by " << holder->GetName() << ": " << Shown(rect)
                                          << " shown in " << Shown(visible);
      if (scrolled) rect = scrolled->GetScreenRect();
      if (holder == top) break;
    }
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      if (controls[i]->GetParent() != controls[j]->GetParent()) continue;
      EXPECT_FALSE(Overlap(controls[i], controls[j]))
          << Described(controls[i]) << " and " << Described(controls[j]) << " are drawn over each other";
    }
  }
}

// Opens each window in English and in Japanese, frames shown and dialogs run modal, and hands it to
// `check` while it stands.
void CheckEachWindow(const wxString& localeFolder, const std::vector<Window>& frames, const std::vector<Window>& dialogs,
                     const std::function<void(wxTopLevelWindow*, const Window&, const char* language)>& check) {
  for (const char* language : {"en", "ja_JP"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(InstallCatalogues(localeFolder, language));
    wxFrame owner(nullptr, wxID_ANY, "owner");
    for (const Window& w : frames) {
      SCOPED_TRACE(w.what);
      wxTopLevelWindow* window = w.open(&owner);
      window->Show();
      check(window, w, language);
      window->Destroy();
      PumpEvents();
    }
    for (const Window& w : dialogs) {
      SCOPED_TRACE(w.what);
      auto* dialog = static_cast<wxDialog*>(w.open(&owner));
      RunModal(*dialog, [&] {
        check(dialog, w, language);
        dialog->EndModal(wxID_CANCEL);
      });
      dialog->Destroy();
      PumpEvents();
    }
  }
}

}  // namespace

// The edit frame opens first: the first window of a run is shown before the window manager has told
// the size of the frame it draws around windows, and grew past the screen by that frame once told.
// (This test comes first in its program: the small-screen run is a program of its own.)
TEST_F(SmallScreenTest, EveryWindowOpensWithinTheScreenWithItsControlsReadable) {
  const wxRect area = ScreenArea();
  const std::vector<Window> frames = {
      {"edit frame", [](wxWindow* p) { return new PX_Edit(p); },
       {"ID_TEXTCTRL_SEARCH", "ID_TEXTCTRL_CHANGE", "ID_BUTTON_SEARCH", "ID_BUTTON_REPLACE", "ID_BUTTON_SORT",
        "ID_BUTTON_SAVEEND", "ID_BUTTON_CLOSE"}},
      {"main frame", [](wxWindow*) { return new PA_TavimorMain(nullptr); }, {}},
      {"diary viewer", [](wxWindow* p) { return new P_ViewDiary(p); }, {"ID_HTMLWINDOW1"}},
      {"Toki viewer", [](wxWindow* p) { return new P_ViewToki(p); }, {"ID_HTMLWINDOW1"}},
      {"memo window", [](wxWindow* p) { return new P_TavimorMemo(p); },
       {"ID_TEXTCTRLLINKNAME", "ID_BITMAPBUTTON_LINKNAMECLEAR", "ID_TEXTCTRL_LINKPOINT", "ID_BITMAPBUTTON_OPENLINKFILE",
        "ID_BITMAPBUTTON_LINKPOINTCLEAR", "ID_STATICBITMAP_PORTRATE"}},
  };
  const std::vector<Window> dialogs = {
      {"export", [](wxWindow* p) { return new KestrumExport(wxArrayString(), p); },
       {"ID_BUTTON_20PREVIEW", "ID_BUTTON_ALLPREVIEW", "ID_COMBOBOX_FORMAT", "ID_COMBOBOX_ENCORD", "ID_BUTTON_OK",
        "ID_BUTTON_CANCEL"}},
      {"design editor", [](wxWindow* p) { return new P_DesignEditer(p); },
       {"ID_BUTTON_SAVE", "ID_BUTTON_CANCEL", "ID_BUTTON1", "ID_BUTTON2", "ID_BUTTON_PREVIEW", "ID_CHOICE_DESIGN",
        "ID_TEXTCTRL_THEMA", "ID_TEXTCTRL3", "ID_BITMAPBUTTON5"}},
  };
  CheckEachWindow(m_program.Abs("share/tavimor/locale"), frames, dialogs,
                  [&](wxTopLevelWindow* window, const Window& w, const char*) {
                    ExpectWithinScreen(window, area);
                    for (const char* name : w.controls) ExpectReadable(window, name);
                    ExpectStatusReadable(window);
                  });
}

// Every window a menu or a tool of the program opens: within the screen, with every label, field
// and button whole and none drawn over another.
TEST_F(SmallScreenTest, EveryWindowOfTheProgramShowsEachControlWhole) {
  const wxRect area = ScreenArea();
  const wxArrayString records;
  const std::vector<Window> frames = {
      {"main frame", [](wxWindow*) { return new PA_TavimorMain(nullptr); }, {}},
      {"diary viewer", [](wxWindow* p) { return new P_ViewDiary(p); }, {}},
      {"Toki viewer", [](wxWindow* p) { return new P_ViewToki(p); }, {}},
      {"memo window", [](wxWindow* p) { return new P_TavimorMemo(p); }, {}},
      {"edit frame", [](wxWindow* p) { return new PX_Edit(p); }, {}},
      {"multi viewer", [](wxWindow* p) { return new P_MultiViewer(p); }, {}},
      {"text viewer", [](wxWindow* p) { return new P_TextViewer(p); }, {}},
      {"almanac", [](wxWindow* p) { return new P_Saijiki(p); }, {}},
      {"grid list", [](wxWindow* p) { return new P_ViewGridTextFileList(p); }, {}},
      {"day table", [](wxWindow* p) { return new P_ViewGridTextDiary(p); }, {}},
      {"year table", [](wxWindow* p) { return new P_ViewGridTextFile(p); }, {}},
  };
  const std::vector<Window> dialogs = {
      {"export", [](wxWindow* p) { return new KestrumExport(wxArrayString(), p); }, {}},
      {"import", [](wxWindow* p) { return new KestrumInport(p); }, {}},
      {"design editor", [](wxWindow* p) { return new P_DesignEditer(p); }, {}},
      {"general settings", [](wxWindow* p) { return new P_TavimorMainSetting(p); }, {}},
      {"language", [](wxWindow* p) { return new KestrumLanguage(p); }, {}},
      {"password", [](wxWindow* p) { return new KestrumSetPW("message", p); }, {}},
      {"fixed-phrase editor", [](wxWindow* p) { return new A_FiniteEditor(p); }, {}},
      {"keyword editor", [](wxWindow* p) { return new A_KeywordEditor(p); }, {}},
      {"fixed-phrase picker", [](wxWindow* p) { return new A_MemoFinite(p); }, {}},
      {"fixed-phrase chooser", [](wxWindow* p) { return new MemoFinite(wxArrayString(), p); }, {}},
      {"emoji", [](wxWindow* p) { return new MemoEmoji(p); }, {}},
      {"weather", [](wxWindow* p) { return new MemoWeather(p); }, {}},
      {"calendar", [](wxWindow* p) { return new EditDateCalendar(p); }, {}},
      {"date and time", [](wxWindow* p) { return new EditDateTime("2024/03/01 10:20:30", p); }, {}},
      {"record chooser", [](wxWindow* p) { return new MemoSingleSelect(wxArrayString(), p); }, {}},
      {"memo settings", [](wxWindow* p) { return new A_TavimorMemoSetting(p); }, {}},
      {"diary viewer settings", [](wxWindow* p) { return new P_SettingViewDiary(p); }, {}},
      {"Toki viewer settings", [](wxWindow* p) { return new P_SettingViewToki(p); }, {}},
      {"text viewer settings", [](wxWindow* p) { return new A_TextViewerSetting(p); }, {}},
      {"multi viewer settings", [](wxWindow* p) { return new A_MultiViewerSetting(p); }, {}},
      {"picture position", [](wxWindow* p) { return new EditPhotoPosition("L", false, p); }, {}},
      {"record picture", [](wxWindow* p) { return new P_EditPhoto(p); }, {}},
      {"hyperlink", [](wxWindow* p) { return new KestrumHyperlink("", p); }, {}},
      {"record keywords", [](wxWindow* p) { return new EditKeyword(p); }, {}},
      {"diary text", [](wxWindow* p) { return new EditJournal("", p); }, {}},
      {"simple search", [&records](wxWindow* p) { return new HtmlViewSimpleSearch("", records, p); }, {}},
      {"advanced search", [&records](wxWindow* p) { return new HtmlViewDetailedSearch("", records, p); }, {}},
      {"one-click search", [](wxWindow* p) { return new P_ViewOneCleckSearch(p); }, {}},
      {"almanac settings", [](wxWindow* p) { return new A_SaijikiSetting(p); }, {}},
      {"grid list settings", [](wxWindow* p) { return new A_ViewGridTextListerSetting(p); }, {}},
      {"year table settings", [](wxWindow* p) { return new A_ViewGridTextFilerSetting(p); }, {}},
      {"day table settings", [](wxWindow* p) { return new A_ViewGridTextDiarySetting(p); }, {}},
  };
  CheckEachWindow(m_program.Abs("share/tavimor/locale"), frames, dialogs,
                  [&](wxTopLevelWindow* window, const Window& w, const char* language) {
                    ExpectWithinScreen(window, area);
                    ExpectEveryControlWhole(window);
                    ExpectStatusReadable(window);
                    SaveShotWhenAsked(window, wxString(language) + "-" + w.what);
                  });
}

// The link bar's last button stood on the window's last column of pixels, where a desktop's frame
// drawn over the window's edge cut it. It keeps off the edge at the window's first size and at its
// smallest, which in Japanese is narrower than in English.
TEST_F(SmallScreenTest, MemoLinkButtonsKeepOffTheWindowEdge) {
  for (const char* language : {"en", "ja_JP"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), language));
    wxFrame owner(nullptr, wxID_ANY, "owner");
    auto* memo = new P_TavimorMemo(&owner);
    memo->Show();
    ASSERT_TRUE(WaitUntilPlaced(memo));
    for (const wxSize size : {memo->GetSize(), memo->GetMinSize()}) {
      memo->SetSize(size);
      ASSERT_TRUE(WaitUntilPlaced(memo));
      const wxRect client(memo->ClientToScreen(wxPoint(0, 0)), memo->GetClientSize());
      for (const char* name : {"ID_BITMAPBUTTON_OPENLINKFILE", "ID_BITMAPBUTTON_LINKPOINTCLEAR"}) {
        const wxRect button = wxWindow::FindWindowByName(name, memo)->GetScreenRect();
        EXPECT_LT(button.GetRight(), client.GetRight()) << name << " at a width of " << size.x;
      }
    }
    memo->Destroy();
    PumpEvents();
  }
}

// The record edit frame could be dragged down to nothing, its buttons drawn over its sort box and
// "Save" and "Close" gone. Made as small as it goes (its least size, which the desktop is handed as
// the bound of a drag of its edge), it keeps every control whole and the grid's labels with a few
// rows, within the screen, in English and Japanese.
TEST_F(SmallScreenTest, TheEditFrameAtItsLeastSizeShowsEachControlWhole) {
  const wxRect area = ScreenArea();
  const std::vector<Window> frames = {{"edit frame", [](wxWindow* p) { return new PX_Edit(p); }, {}}};
  CheckEachWindow(m_program.Abs("share/tavimor/locale"), frames, {},
                  [&](wxTopLevelWindow* window, const Window&, const char* language) {
                    ASSERT_TRUE(WaitUntilPlaced(window));
                    window->SetSize(wxSize(1, 1));
                    ExpectWithinScreen(window, area);
                    EXPECT_EQ(window->GetSize(), window->GetMinSize()) << "as small as it goes";
                    EXPECT_LT(window->GetSize().y, 400) << "it does go smaller than it opens";
                    ExpectEveryControlWhole(window);
                    ExpectStatusReadable(window);
                    auto* grid = Named<wxGrid>(window, "ID_GRID_EDIT");
                    EXPECT_GE(grid->GetClientSize().y, grid->GetColLabelSize() + 2 * grid->GetDefaultRowSize())
                        << "the grid shows its labels and rows";
                    SaveShotWhenAsked(window, wxString(language) + "-edit frame at its least size");
                  });
}
