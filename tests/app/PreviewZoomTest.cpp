// The viewers' print previews draw each line of a page whole at every zoom they offer: what the
// preview window's canvas shows on the display, read there at each zoom chosen in the preview's
// zoom list as a user chooses it, is the page as its parts laid out again draw it with no clip at
// all, row for row within the page's own stretch of the print (the rows of pixels that the page's
// first and last lines share with the pages before and after it are the page's edges, not its
// lines): the last digit of a right-aligned time, the rule that closes a record.

#include "app/Catalogues.h"
#include "support/Driver.h"
#include "support/ShownPreview.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"
#include "viewers/PagePrinter.h"
#include "viewers/PrintLayout.h"

#include "MainFrameDiary.h"

#include <wx/choice.h>
#include <wx/print.h>
#include <wx/statusbr.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace {

// The page setup's margins (mm) of a new print object.
constexpr double kMargin = 25;
// The width of the strip along a canvas's edge over which GTK draws a scroll bar's slider.
constexpr int kScrollBarStrip = 16;

class PreviewZoomTest : public MainFrameDiaryTest {
 protected:
  void SetUp() override {
    MainFrameDiaryTest::SetUp();
    SetPagePrinterMaker(nullptr);
    // A day of records, each with its time right-aligned under its heading, printed on several
    // pages; the Toki viewer's whole set prints them a record a part, with a rule after each.
    for (int i = 0; i < 30; ++i) {
      wxArrayString keyLines;
      keyLines.Add(wxString::Format("Tavimor_Id=%d", 1001 + i));
      keyLines.Add(wxString::Format("Tavimor_Time=2019/03/01 (Fri) %02d:%02d:%02d", 5 + i / 3, 44 + i % 3 * 5, 50 + i % 10));
      keyLines.Add("Tavimor_Diary=" + wxString::FromUTF8("a walk in the park, and an old friend met 公園を歩いて、古い友人に会った。"));
      ASSERT_FALSE(Index().AppendRecord(keyLines).empty());
    }
  }
  void TearDown() override {
    MainFrameDiaryTest::TearDown();
    InstallCatalogues(m_program.Abs("share/tavimor/locale"), "en");
    wxTranslations::Set(nullptr);
  }
};

// Where the paper's top left corner stands in what the canvas shows scrolled to its start: a pixel
// inside the black frame the preview draws around the paper.
wxPoint PaperOnCanvas(const wxImage& shown) {
  const unsigned char* pixels = shown.GetData();
  for (int y = 0; y < shown.GetHeight(); ++y)
    for (int x = 0; x < shown.GetWidth(); ++x, pixels += 3)
      if (pixels[0] == 0 && pixels[1] == 0 && pixels[2] == 0) return wxPoint(x + 1, y + 1);
  return wxDefaultPosition;
}

bool Differ(const wxImage& one, int x1, int y1, const wxImage& other, int x2, int y2) {
  for (int channel = 0; channel < 3; ++channel) {
    const int a = one.GetData()[3 * (static_cast<size_t>(y1) * one.GetWidth() + x1) + channel];
    const int b = other.GetData()[3 * (static_cast<size_t>(y2) * other.GetWidth() + x2) + channel];
    if (std::abs(a - b) > 8) return true;
  }
  return false;
}

// The page's rows in `whole` that differ from what `shown` holds at `at` (the page's top left
// there), of the rows [top, end) of the page and of what `shown` holds within `seen`; each row that
// does once.
std::vector<int> RowsThatDiffer(const wxImage& shown, const wxRect& seen, const wxPoint& at, const wxImage& whole, int top,
                                int end) {
  std::vector<int> rows;
  const int left = std::max(0, seen.x - at.x);
  const int right = std::min(whole.GetWidth(), seen.GetRight() + 1 - at.x);
  for (int row = std::max(top, seen.y - at.y); row < std::min(end, seen.GetBottom() + 1 - at.y); ++row)
    for (int column = left; column < right; ++column)
      if (Differ(shown, at.x + column, at.y + row, whole, column, row)) {
        rows.push_back(row);
        break;
      }
  return rows;
}

}  // namespace

// Each row a viewer's preview: the diary viewer's page of the day (one part, its time lines right-
// aligned), framed by the design, and the Toki viewer's whole set (a part a record, one after
// another on a page). Each of its first two pages at every zoom of the list; where the paper is
// larger than the canvas, scrolled to each of its corners as a user scrolls there. In English and
// in Japanese with the program's catalogue.
TEST_F(PreviewZoomTest, EveryZoomOfThePreviewDrawsEachLineOfThePageWhole) {
  struct Viewer {
    const char* what;
    long open;
    long preview;
    std::function<PrintDocument(wxWindow*)> document;
    const char* framed;  // the design's frame, "YES" or "NO"
  };
  const Viewer viewers[] = {
      // The records framed by the design, on a background colour of its own (a table's, which HTML
      // gives the text within it too).
      {"the diary viewer's page, framed", PA_TavimorMain::ID_MENUITEM_DIARY, P_ViewDiary::ID_MENUITEM_PRINT_PREVIEW,
       [](wxWindow* viewer) { return OnePageDocument(static_cast<P_ViewDiary*>(viewer)->m_pane1Html); }, "YES"},
      // A rule closing each record, where one part meets the next on the page.
      {"the Toki viewer's whole set", PA_TavimorMain::ID_MENUITEM_TOKI_DIARY, P_ViewToki::ID_MENUITEM_PRINT_PREVIEW,
       [](wxWindow* viewer) { return static_cast<P_ViewToki*>(viewer)->CurrentSetDocument(); }, "NO"},
  };
  for (const char* language : {"en", "ja_JP"}) {
    StoreSettings({wxString("GEN_LANGUAGE=") + (wxString(language) == "en" ? "en_GB" : language)});
    ASSERT_TRUE(InstallCatalogues(m_program.Abs("share/tavimor/locale"), language));
    m_frame = new PA_TavimorMain(nullptr);
    m_frame->Show();
    for (const Viewer& v : viewers) {
      SCOPED_TRACE(wxString(language) + ", " + v.what);
      StoreSettings({wxString("VIEW_DECORATION=") + v.framed, "VIEW_COLOR_DECO_BACK=white"});
      ChooseMenuItem(m_frame, static_cast<int>(v.open));
      ViewerFrame* viewer = nullptr;
      for (wxWindow* child : m_frame->GetChildren())
        if (auto* shown = dynamic_cast<ViewerFrame*>(child); shown && !shown->IsBeingDeleted()) viewer = shown;
      ASSERT_TRUE(viewer);
      ASSERT_TRUE(WaitUntil([viewer] { return !viewer->Opening(); }));
      ChooseMenuItem(viewer, static_cast<int>(v.preview));
      wxPreviewFrame* preview = ShownPreview();
      ASSERT_TRUE(preview);
      // As large as the screen, so that most zooms show the whole paper.
      preview->SetSize(wxGetClientDisplayRect());
      wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
      auto* canvas = static_cast<wxScrolledWindow*>(pages->GetCanvas());
      auto* zooms = dynamic_cast<wxChoice*>(preview->FindWindow(wxID_PREVIEW_ZOOM));
      ASSERT_TRUE(zooms);
      ASSERT_GT(zooms->GetCount(), 20u);

      // The print laid out as the preview's printout was told its paper.
      PrintGeometry paper;
      wxPrintout* printout = pages->GetPrintout();
      int x = 0;
      printout->GetPageSizeMM(&paper.pageMM.x, &paper.pageMM.y);
      printout->GetPageSizePixels(&paper.pagePixels.x, &paper.pagePixels.y);
      printout->GetPPIPrinter(&x, &paper.ppiPrinter);
      printout->GetPPIScreen(&x, &paper.ppiScreen);
      paper.marginTop = paper.marginBottom = paper.marginLeft = paper.marginRight = kMargin;
      // What the page holds: its parts without the frame's background colour, white on the white
      // paper, which HTML gives each word within it as well, a box painted behind the word.
      const PrintDocument document = v.document(viewer);
      PrintDocument onPaper = document;
      onPaper.html = [&document](size_t part) {
        wxString html = document.html(part);
        html.Replace(" bgcolor=white ", " ");
        return html;
      };
      PrintLayout layout(onPaper, paper, wxEmptyString);
      while (!layout.Step(std::chrono::milliseconds(200))) {
      }
      ASSERT_GE(layout.PageCount(), 2);
      // The pictures of the page drawn (the design's decoration), as the preview made them ready.
      wxString html;
      for (size_t part = 0; part < document.parts; ++part) html << document.html(part);
      const std::map<wxString, wxBitmap> pictures = PicturesOf(html);

      for (int page = 1; page <= 2; ++page) {
        if (pages->GetCurrentPage() != page) Press(preview->FindWindow(wxID_PREVIEW_NEXT));
        ASSERT_EQ(pages->GetCurrentPage(), page);
        for (unsigned item = 0; item < zooms->GetCount(); ++item) {
          const wxString why = wxString::Format("page %d at %s", page, zooms->GetString(item));
          // The page is drawn for the zoom when the preview is idle, and tells its number then.
          preview->SetStatusText(wxEmptyString);
          ChooseItem(zooms, static_cast<int>(item));
          ASSERT_TRUE(WaitUntil([&] { return !preview->GetStatusBar()->GetStatusText().empty(); })) << why;
          // The paper as the preview scales it (in single precision, as it does).
          const float zoom = static_cast<float>(pages->GetZoom()) / 100;
          const wxSize size(static_cast<int>(zoom * paper.pagePixels.x * (static_cast<float>(paper.ppiScreen) / paper.ppiPrinter)),
                            static_cast<int>(zoom * paper.pagePixels.y * (static_cast<float>(paper.ppiScreen) / paper.ppiPrinter)));
          const wxImage whole = PageDrawnWhole(layout, page, &pictures, size);
          // The page's own stretch: the rows of pixels within its slices, less the row at each of its
          // two edges, which the page shares with its margins and the pages before and after.
          const std::vector<PageSlice>& slices = layout.SlicesOf(page);
          const double perRow = static_cast<double>(size.y) / paper.pagePixels.y;
          const double top = paper.pagePixels.y * kMargin / paper.pageMM.y;
          const int first = static_cast<int>(std::ceil((top + slices.front().at) * perRow)) + 1;
          const int end = static_cast<int>(std::floor(
                              (top + slices.back().at + (slices.back().to - slices.back().from) * slices.back().scale) * perRow)) -
                          1;
          // Each corner of the paper the canvas can be scrolled to.
          int wide = 0;
          int high = 0;
          canvas->GetVirtualSize(&wide, &high);
          const wxSize client = canvas->GetClientSize();
          std::vector<wxPoint> corners = {wxPoint(0, 0)};
          if (wide > client.x) corners.push_back(wxPoint(wide, 0));
          if (high > client.y) corners.push_back(wxPoint(0, high));
          if (wide > client.x && high > client.y) corners.push_back(wxPoint(wide, high));
          // A scroll bar's slider may stand over the canvas's right and bottom edges.
          const wxRect seen(0, 0, client.x - kScrollBarStrip, client.y - kScrollBarStrip);
          wxPoint paperAt = wxDefaultPosition;
          for (const wxPoint& corner : corners) {
            int unitX = 1;
            int unitY = 1;
            canvas->GetScrollPixelsPerUnit(&unitX, &unitY);
            ASSERT_TRUE(WaitUntilDrawn(canvas, [&] { canvas->Scroll(corner.x / std::max(unitX, 1), corner.y / std::max(unitY, 1)); }));
            int viewX = 0;
            int viewY = 0;
            canvas->GetViewStart(&viewX, &viewY);
            const wxImage shown = PixelsOnScreen(canvas);
            ASSERT_TRUE(shown.IsOk());
            if (corner == wxPoint(0, 0)) paperAt = PaperOnCanvas(shown);
            ASSERT_NE(paperAt, wxDefaultPosition) << "the paper's frame on the canvas: " << why;
            const wxPoint at = paperAt - wxPoint(viewX * unitX, viewY * unitY);
            const std::vector<int> rows = RowsThatDiffer(shown, seen, at, whole, first, end);
            EXPECT_TRUE(rows.empty()) << rows.size() << " rows of the page not drawn whole, the first " << rows.front()
                                      << " of " << size.y << ": " << why << ", scrolled to " << viewX * unitX << ","
                                      << viewY * unitY;
          }
        }
      }
      preview->Close(true);
      viewer->Destroy();
      PumpEvents();
    }
    m_frame->Destroy();
    m_frame = nullptr;
    PumpEvents();
  }
}
