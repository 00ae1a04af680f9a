// The windows on a small screen: each opens within the client area of its display, each of its
// named controls gets at least its best size and lies within the window, and its status bar shows
// its text whole, in English and Japanese.
// The suite runs this program on a 1280 x 1024 screen and once more on a screen of 800 x 600
// (tests/CMakeLists.txt), where TAVIMOR_SCREEN names the size the display must have.

#include "app/Catalogues.h"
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

#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <functional>
#include <vector>

namespace {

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
    EXPECT_TRUE(visible.Contains(rect)) << name << " is cut by " << holder->GetName();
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

void ExpectWithinScreen(wxTopLevelWindow* window, const wxRect& area) {
  PumpEvents();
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

TEST_F(SmallScreenTest, EveryWindowOpensWithinTheScreenWithItsControlsReadable) {
  const wxRect area = ScreenArea();
  const std::vector<Window> frames = {
      {"main frame", [](wxWindow*) { return new PA_TavimorMain(nullptr); }, {}},
      {"diary viewer", [](wxWindow* p) { return new P_ViewDiary(p); }, {"ID_HTMLWINDOW1"}},
      {"Toki viewer", [](wxWindow* p) { return new P_ViewToki(p); }, {"ID_HTMLWINDOW1"}},
      {"memo window", [](wxWindow* p) { return new P_TavimorMemo(p); },
       {"ID_TEXTCTRLLINKNAME", "ID_BITMAPBUTTON_LINKNAMECLEAR", "ID_TEXTCTRL_LINKPOINT", "ID_BITMAPBUTTON_OPENLINKFILE",
        "ID_BITMAPBUTTON_LINKPOINTCLEAR", "ID_STATICBITMAP_PORTRATE"}},
      {"edit frame", [](wxWindow* p) { return new PX_Edit(p); },
       {"ID_TEXTCTRL_SEARCH", "ID_TEXTCTRL_CHANGE", "ID_BUTTON_SEARCH", "ID_BUTTON_REPLACE", "ID_BUTTON_SORT",
        "ID_BUTTON_SAVEEND", "ID_BUTTON_CLOSE"}},
  };
  const std::vector<Window> dialogs = {
      {"export", [](wxWindow* p) { return new KestrumExport(wxArrayString(), p); },
       {"ID_BUTTON_20PREVIEW", "ID_BUTTON_ALLPREVIEW", "ID_COMBOBOX_FORMAT", "ID_COMBOBOX_ENCORD", "ID_BUTTON_OK",
        "ID_BUTTON_CANCEL"}},
      {"design editor", [](wxWindow* p) { return new P_DesignEditer(p); },
       {"ID_BUTTON_SAVE", "ID_BUTTON_CANCEL", "ID_BUTTON1", "ID_BUTTON2", "ID_BUTTON_PREVIEW", "ID_CHOICE_DESIGN",
        "ID_TEXTCTRL_THEMA", "ID_TEXTCTRL3", "ID_BITMAPBUTTON5"}},
  };
  for (const char* language : {"en", "ja_JP"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), language));
    wxFrame owner(nullptr, wxID_ANY, "owner");
    for (const Window& w : frames) {
      SCOPED_TRACE(w.what);
      wxTopLevelWindow* window = w.open(&owner);
      window->Show();
      ExpectWithinScreen(window, area);
      for (const char* name : w.controls) ExpectReadable(window, name);
      ExpectStatusReadable(window);
      window->Destroy();
      PumpEvents();
    }
    for (const Window& w : dialogs) {
      SCOPED_TRACE(w.what);
      auto* dialog = static_cast<wxDialog*>(w.open(&owner));
      RunModal(*dialog, [&] {
        ExpectWithinScreen(dialog, area);
        for (const char* name : w.controls) ExpectReadable(dialog, name);
        dialog->EndModal(wxID_CANCEL);
      });
      dialog->Destroy();
      PumpEvents();
    }
  }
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
    for (const wxSize size : {memo->GetSize(), memo->GetMinSize()}) {
      memo->SetSize(size);
      PumpEvents();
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
