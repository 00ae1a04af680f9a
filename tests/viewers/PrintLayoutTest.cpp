// The print's pages: a page laid out at the paper's printable width (a long address, Japanese text
// without blanks, a picture wider than the paper stay within it; a table wider than the paper is
// printed smaller rather than cut), and the pages of a day of many records with pictures cut where
// no picture that fits on a page is cut and no record's heading is left at a page's foot.

#include "DiaryViewerFixture.h"

#include "render/ShownPictures.h"
#include "support/LargePictures.h"
#include "support/ShownPreview.h"
#include "viewers/PrintLayout.h"

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/html/htmlcell.h>
#include <wx/regex.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace {

// A4 at 600 dots an inch with the page setup's margins, as a print preview sees it.
PrintGeometry A4() {
  PrintGeometry geometry;
  geometry.pageMM = wxSize(210, 297);
  geometry.ppiPrinter = 600;
  geometry.pagePixels = wxSize(4961, 7016);
  geometry.ppiScreen = 96;
  geometry.marginTop = geometry.marginBottom = geometry.marginLeft = geometry.marginRight = 25;
  return geometry;
}

void LayOutWhole(PrintLayout& layout) {
  while (!layout.Step(std::chrono::milliseconds(200))) {
  }
}

// A cell of a laid-out part, by its place in the part.
struct PlacedCell {
  const wxHtmlCell* cell;
  int top;
  int bottom;
};

void CollectTerminals(const wxHtmlCell* cell, std::vector<PlacedCell>& cells) {
  for (; cell; cell = cell->GetNext()) {
    if (const auto* container = dynamic_cast<const wxHtmlContainerCell*>(cell)) {
      CollectTerminals(container->GetFirstChild(), cells);
    } else if (cell->GetHeight() > 0) {
      const int top = cell->GetAbsPos().y;
      cells.push_back({cell, top, top + cell->GetHeight()});
    }
  }
}

class PrintLayoutTest : public DiaryViewerTestBase {
 protected:
  // The diary viewer's page of these records, as the page builder makes it.
  wxString DiaryPage(const wxArrayString& records) {
    return Index().BuildDiaryPage(records, Index().GetViewLines(Index().LoadSettings()));
  }
  // A record of 2019/03/01 with the text and, when named, a picture in the year's folder at the
  // position ("L", "C" or "R").
  wxString Record(int id, const wxString& time, const wxString& text, const wxString& picture = "",
                  const wxString& position = "L") {
    wxArrayString lines = KeyLines(wxString::Format("%d", id), "2019/03/01 (Fri) " + time, text, "Sun", "", picture, picture);
    for (wxString& line : lines)
      if (line.StartsWith("Tavimor_Position=")) line = "Tavimor_Position=" + position;
    return Config().MakeRecordLine(lines);
  }
  // A grey picture of the size in the pictures' folder of 2019.
  wxString Picture(const wxString& name, int width, int height) {
    EXPECT_TRUE(wxFileName::Mkdir(DiaryPath("data/2019/img"), 0755, wxPATH_MKDIR_FULL));
    EXPECT_TRUE(WriteLargeGreyPng(std::string(DiaryPath("data/2019/img/" + name).fn_str()), width, height, 128));
    return name;
  }
};

}  // namespace

// Each row a day's page of one record whose text or picture is wider than the paper would allow
// if nothing broke it; the reason per row.
TEST_F(PrintLayoutTest, ADayIsLaidOutWithinThePapersWidth) {
  wxString longAddress = "see https://example.org/";
  for (int i = 0; i < 300; ++i) longAddress << "a";
  wxString japanese;
  for (int i = 0; i < 200; ++i) japanese << wxString::FromUTF8("日本語の文章です");
  wxString entities;  // an address whose "&amp;" no break may cut
  for (int i = 0; i < 60; ++i) entities << "k" << i << "=v&amp;";
  const struct Case {
    const char* reason;
    wxString record;
  } cases[] = {
      {"a word longer than the line (an address) breaks where the line is full", Record(1001, "10:00:00", longAddress)},
      {"Japanese text without blanks breaks between its characters", Record(1002, "10:00:00", japanese)},
      {"a long word of entities breaks between them, never inside one", Record(1003, "10:00:00", entities)},
      {"a picture wider than the paper shrinks to the paper's width",
       Record(1004, "10:00:00", "wide", Picture("20190301_1004_lin.png", 3000, 300), "C")},
  };
  for (const Case& c : cases) {
    wxArrayString records;
    records.Add(c.record);
    PrintLayout layout(OnePageDocument(DiaryPage(records)), A4(), wxEmptyString);
    LayOutWhole(layout);
    EXPECT_GT(layout.Area().x, 0) << c.reason;
    EXPECT_LE(layout.WidestPart(), layout.Area().x) << c.reason;
    for (int page = 1; page <= layout.PageCount(); ++page)
      for (const PageSlice& slice : layout.SlicesOf(page)) EXPECT_EQ(slice.scale, 1.0) << c.reason;
    // The text is all there: no line runs past the right edge, where the paper would cut it.
    std::vector<PlacedCell> cells;
    std::unique_ptr<wxHtmlContainerCell> laidOut = layout.LayOut(0);
    ASSERT_TRUE(laidOut);
    CollectTerminals(laidOut->GetFirstChild(), cells);
    for (const PlacedCell& placed : cells)
      EXPECT_LE(placed.cell->GetAbsPos().x + placed.cell->GetWidth(), layout.Area().x) << c.reason;
  }
}

// A table of fixed width in a record's text cannot be laid out narrower: its page is printed
// smaller, whole, rather than cut at the paper's right edge.
TEST_F(PrintLayoutTest, APartWiderThanThePaperIsPrintedSmallerNotCut) {
  wxArrayString records;
  records.Add(Record(1001, "10:00:00", "<table width=9000><tr><td>wide</td></tr></table>"));
  PrintLayout layout(OnePageDocument(DiaryPage(records)), A4(), wxEmptyString);
  LayOutWhole(layout);
  ASSERT_GT(layout.WidestPart(), layout.Area().x);
  ASSERT_GE(layout.PageCount(), 1);
  const PageSlice& slice = layout.SlicesOf(1).front();
  EXPECT_LT(slice.scale, 1.0);
  EXPECT_LE(layout.WidestPart() * slice.scale, layout.Area().x + 1);
}

// Days of many records with pictures, each day with a different amount of text before its
// pictures, so that the pages' natural ends fall across pictures and just below headings: no page
// ends inside a picture that fits on a page, and none ends on a record's time line (its heading)
// with what follows on the next page. The parts follow one another on the pages, and every page
// but the last is filled to within a picture's and a heading's height.
TEST_F(PrintLayoutTest, NoPictureIsCutAcrossPagesAndNoHeadingEndsAPage) {
  const wxString positions[] = {"L", "C", "R"};
  const wxString tall = Picture("20190301_tall_lin.png", 300, 520);
  wxString paragraph;
  for (int i = 0; i < 40; ++i) paragraph << "words of the day ";
  std::vector<wxString> days;
  for (int filler = 0; filler < 8; ++filler) {
    wxArrayString records;
    int id = 1001;
    for (int i = 0; i < filler; ++i) records.Add(Record(id++, wxString::Format("08:%02d:00", i), paragraph.Left(90 * (i + 1))));
    for (int i = 0; i < 5; ++i) {
      records.Add(Record(id++, wxString::Format("12:%02d:00", i), paragraph, tall, positions[i % 3]));
      records.Add(Record(id++, wxString::Format("13:%02d:00", i), "short"));
    }
    days.push_back(DiaryPage(records));
  }
  PrintDocument document;
  document.parts = days.size();
  document.html = [&days](size_t part) { return days[part]; };
  PrintLayout layout(document, A4(), wxEmptyString);
  LayOutWhole(layout);
  ASSERT_GT(layout.PageCount(), 8);

  const wxRegEx timeLine("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]");
  int picturesSeen = 0;
  int boundariesSeen = 0;
  for (size_t part = 0; part < days.size(); ++part) {
    std::unique_ptr<wxHtmlContainerCell> laidOut = layout.LayOut(part);
    ASSERT_TRUE(laidOut);
    std::vector<PlacedCell> cells;
    CollectTerminals(laidOut->GetFirstChild(), cells);
    // Where the part's stretches end within it: the ends of its pages.
    std::vector<int> ends;
    for (int page = 1; page <= layout.PageCount(); ++page)
      for (const PageSlice& slice : layout.SlicesOf(page))
        if (slice.part == part && slice.to < laidOut->GetHeight()) ends.push_back(slice.to);
    boundariesSeen += static_cast<int>(ends.size());
    for (const int end : ends) {
      int lastBottom = -1;
      for (const PlacedCell& placed : cells) {
        if (dynamic_cast<const PictureCell*>(placed.cell)) {
          ++picturesSeen;
          EXPECT_FALSE(placed.top < end && end < placed.bottom)
              << "part " << part << ": a page ends at " << end << " inside a picture [" << placed.top << ", "
              << placed.bottom << ")";
        }
        if (placed.bottom <= end) lastBottom = std::max(lastBottom, placed.bottom);
      }
      // The page's last line.
      for (const PlacedCell& placed : cells) {
        if (placed.bottom != lastBottom) continue;
        const wxString text = placed.cell->ConvertToText(nullptr);
        EXPECT_FALSE(timeLine.Matches(text)) << "part " << part << ": the page ending at " << end
                                             << " ends on the heading \"" << text << "\"";
      }
    }
  }
  EXPECT_GT(boundariesSeen, 4);
  EXPECT_GT(picturesSeen, 0);
  // No page but the last is left mostly empty: the parts follow one another.
  for (int page = 1; page < layout.PageCount(); ++page) {
    const PageSlice& last = layout.SlicesOf(page).back();
    EXPECT_GT(last.at + (last.to - last.from), layout.Area().y / 3) << "page " << page;
  }
}

namespace {

// The printable area of a page with no top margin, drawn as a preview draws it, `scale` times its
// printer's pixels, on white.
wxImage DrawnPage(PrintLayout& layout, int page, const std::map<wxString, wxBitmap>& pictures, double scale) {
  wxBitmap sheet(static_cast<int>(layout.Geometry().pagePixels.x * scale) + 1,
                 static_cast<int>(layout.Area().y * scale) + 2);
  {
    wxMemoryDC dc(sheet);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetUserScale(scale, scale);
    layout.DrawPage(dc, page, &pictures);
  }
  return sheet.ConvertToImage();
}

// The pixels of the drawing that are of the picture's blue, however faint (a row of it blended
// into white, or over the text, which is grey).
int BluePixels(const wxImage& drawing) {
  int blue = 0;
  const unsigned char* rgb = drawing.GetData();
  for (int i = 0; i < drawing.GetWidth() * drawing.GetHeight(); ++i)
    if (rgb[3 * i + 2] - rgb[3 * i] > 24) ++blue;
  return blue;
}

}  // namespace

// A record whose picture stands centred below its first lines, at a page's foot: whether the foot
// falls within its time line, below it, within its first line of text, a pixel above the picture,
// at its top, a pixel into it, within it or a pixel above its end, the time line goes to the page of
// its picture. Where the time line, the lines and the picture do not fit on one page together, the
// picture goes alone. Either way the page before holds no row of the picture (drawn as the preview
// draws it, at three scales). In English and in Japanese; each row a day and a foot, the reason per
// row.
TEST_F(PrintLayoutTest, ATimeLineGoesWithItsCentredPictureAndNoRowOfThePictureEndsThePageBefore) {
  EXPECT_TRUE(wxFileName::Mkdir(DiaryPath("data/2019/img"), 0755, wxPATH_MKDIR_FULL));
  const wxString picture = "20190301_1010_lin.png";
  ASSERT_TRUE(MakePicture(DiaryPath("data/2019/img/" + picture), 900, 400));  // wider than a picture beside text
  std::map<wxString, wxBitmap> pictures;
  pictures[DiaryPath("data/2019/img/" + picture)] = wxBitmap(wxImage(DiaryPath("data/2019/img/" + picture)));
  for (const char* language : {"en_GB", "ja_JP"}) {
    StoreSettings({wxString("GEN_LANGUAGE=") + language});
    const bool japanese = wxString(language) == "ja_JP";
    const wxString words = japanese ? wxString::FromUTF8("今日は公園を歩いた。") : wxString("a walk in the park ");
    wxString filler;
    for (int i = 0; i < 12; ++i) filler << words;
    for (const bool first : {false, true}) {
      // After three records of the day, the record's text a line; or first of its day, its text
      // five lines above the picture.
      wxArrayString records;
      if (!first)
        for (int i = 0; i < 3; ++i) records.Add(Record(1001 + i, wxString::Format("08:%02d:00", i), filler));
      records.Add(Record(1010, "12:00:00", first ? filler + filler + filler : words + words, picture, "C"));
      records.Add(Record(1011, "13:00:00", "after"));
      const wxString day = DiaryPage(records);

      // Where the time line and the picture stand in the day, laid out on a page that holds it
      // all: 24 printer's pixels a millimetre down the page, so that a bottom margin sets the
      // page's foot to the pixel.
      PrintGeometry tall = A4();
      tall.pageMM.y = 10000;
      tall.pagePixels.y = 24 * tall.pageMM.y;
      tall.marginTop = tall.marginBottom = 0;
      PrintLayout whole(OnePageDocument(day), tall, wxEmptyString);
      LayOutWhole(whole);
      std::unique_ptr<wxHtmlContainerCell> cells = whole.LayOut(0);
      ASSERT_TRUE(cells);
      std::vector<PlacedCell> placed;
      CollectTerminals(cells->GetFirstChild(), placed);
      PlacedCell time{nullptr, 0, 0};
      PlacedCell shown{nullptr, 0, 0};
      PlacedCell firstLine{nullptr, 0, 0};
      for (const PlacedCell& cell : placed) {
        if (cell.cell->ConvertToText(nullptr).Contains("12:00:00")) time = cell;
        if (const auto* cellPicture = dynamic_cast<const PictureCell*>(cell.cell))
          if (cellPicture->GetPath().EndsWith(picture)) shown = cell;
      }
      ASSERT_TRUE(time.cell && shown.cell) << language;
      for (const PlacedCell& cell : placed)
        if (!firstLine.cell && cell.top >= time.bottom && cell.bottom <= shown.top && cell.cell->GetWidth() > 0)
          firstLine = cell;
      ASSERT_TRUE(firstLine.cell) << language;

      struct Foot {
        const char* reason;
        int at;
        bool together;  // the time line on the picture's page
      };
      std::vector<Foot> feet;
      if (!first) {
        feet = {
            {"within the time line", (time.top + time.bottom) / 2, true},
            {"below the time line", time.bottom + 1, true},
            {"within the first line of text", (firstLine.top + firstLine.bottom) / 2, true},
            {"a pixel above the picture", shown.top - 1, true},
            {"at the picture's top", shown.top, true},
            {"a pixel into the picture", shown.top + 1, true},
            {"within the picture", (shown.top + shown.bottom) / 2, true},
            {"a pixel above the picture's end", shown.bottom - 1, true},
        };
      } else {
        // A page that holds the picture, but not the time line, the lines and the picture.
        const int page = shown.bottom - time.top - 1;
        ASSERT_GT(page, shown.top) << language;
        ASSERT_GE(page, shown.bottom - shown.top) << language;
        feet = {{"within the picture, on a page too short for the time line and its picture", page, false}};
      }
      for (const Foot& foot : feet) {
        const wxString why = wxString::Format("%s, the foot %s (at %d; time line %d-%d, picture %d-%d)", language,
                                              foot.reason, foot.at, time.top, time.bottom, shown.top, shown.bottom);
        // A page whose printable height ends at the foot.
        PrintGeometry geometry = tall;
        geometry.marginBottom = tall.pageMM.y - (foot.at + 0.5) / 24.0;
        PrintLayout layout(OnePageDocument(day), geometry, wxEmptyString);
        ASSERT_EQ(layout.Area().y, foot.at) << why;
        LayOutWhole(layout);
        // The page that holds the picture, and the one that holds the time line.
        int picturePage = 0;
        int timePage = 0;
        for (int page = 1; page <= layout.PageCount(); ++page)
          for (const PageSlice& slice : layout.SlicesOf(page)) {
            if (slice.from <= shown.top && shown.bottom <= slice.to) picturePage = page;
            if (slice.from <= time.top && time.bottom <= slice.to) timePage = page;
          }
        ASSERT_GT(picturePage, 0) << "the picture is whole on a page: " << why;
        if (foot.together) {
          EXPECT_EQ(timePage, picturePage) << "the time line on the picture's page: " << why;
        } else {
          EXPECT_EQ(timePage, picturePage - 1) << "the time line and its lines before the picture: " << why;
        }
        for (const double scale : {0.125, 0.173, 0.25}) {
          EXPECT_GT(BluePixels(DrawnPage(layout, picturePage, pictures, scale)), 0) << scale << ", " << why;
          if (picturePage > 1) {
            EXPECT_EQ(BluePixels(DrawnPage(layout, picturePage - 1, pictures, scale)), 0)
                << "no row of the picture on the page before, at " << scale << ": " << why;
          }
        }
      }
    }
  }
}

namespace {

// A page drawn as a preview draws it at a zoom: into a bitmap as large as the paper shows at that
// zoom, the DC scaled from the printer's pixels to it; with `laidOutAgain`, the page's slices drawn
// straight from their parts laid out afresh, with no clip at all (what the page holds, uncut).
wxImage PreviewOf(PrintLayout& layout, int page, const std::map<wxString, wxBitmap>& pictures, int zoom,
                  bool laidOutAgain = false) {
  const PrintGeometry& paper = layout.Geometry();
  const double scale = zoom / 100.0 * paper.ppiScreen / paper.ppiPrinter;
  const int width = static_cast<int>(paper.pagePixels.x * scale);
  const int height = static_cast<int>(paper.pagePixels.y * scale);
  if (laidOutAgain) return PageDrawnWhole(layout, page, &pictures, wxSize(width, height));
  wxBitmap sheet(width, height);
  {
    wxMemoryDC dc(sheet);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetUserScale(static_cast<double>(width) / paper.pagePixels.x, static_cast<double>(height) / paper.pagePixels.y);
    layout.DrawPage(dc, page, &pictures);
  }
  return sheet.ConvertToImage();
}

// The device rows wholly within the page's slices, at the scale a preview draws `image` at.
std::vector<bool> RowsOfThePage(const PrintLayout& layout, int page, const wxImage& image) {
  const PrintGeometry& paper = layout.Geometry();
  const double scale = static_cast<double>(image.GetHeight()) / paper.pagePixels.y;
  const double top = static_cast<double>(paper.pagePixels.y) * paper.marginTop / paper.pageMM.y;
  std::vector<bool> inside(static_cast<size_t>(image.GetHeight()), false);
  for (const PageSlice& slice : layout.SlicesOf(page)) {
    const int y = static_cast<int>(top + slice.at);
    const int first = static_cast<int>(std::ceil(y * scale - 1e-6));
    const int end = static_cast<int>(std::floor((y + slice.to - slice.from) * scale + 1e-6));
    for (int row = std::max(first, 0); row < std::min(end, image.GetHeight()); ++row) inside[static_cast<size_t>(row)] = true;
  }
  return inside;
}

bool WhiteRow(const wxImage& image, int row) {
  const unsigned char* rgb = image.GetData() + 3 * static_cast<size_t>(row) * image.GetWidth();
  return std::all_of(rgb, rgb + 3 * image.GetWidth(), [](unsigned char c) { return c == 255; });
}

// The rows of a link's underline: rows with a run of the link's blue at least `run` pixels long
// (no row of a link's letters has one), in bands of rows next to each other; each band's rows.
std::vector<int> UnderlineBands(const wxImage& image, int run) {
  std::vector<int> bands;
  bool inBand = false;
  for (int row = 0; row < image.GetHeight(); ++row) {
    int longest = 0;
    int length = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
      const bool blue = image.GetBlue(x, row) > 160 && image.GetRed(x, row) < 96 && image.GetGreen(x, row) < 96;
      length = blue ? length + 1 : 0;
      longest = std::max(longest, length);
    }
    const bool underline = longest >= run;
    if (underline && inBand) ++bands.back();
    if (underline && !inBand) bands.push_back(1);
    inBand = underline;
  }
  return bands;
}

}  // namespace

// A day of many records, each with a link, its time line right-aligned, one record's picture
// missing (its box draws the broken sign), cut into pages, and each page drawn as the preview
// draws it at each zoom it offers, for the resolutions of a print's two usual qualities: no row of
// the pixels outside the page's own stretch of the day holds anything (a row of the next page's
// time line at the foot), what lies within is drawn whole, as the same stretch laid out again draws
// it with no clip at all (the last digit of a right-aligned time line), and a link's underline is a
// line a pixel or two thick under each link (not a bar of the font's unscaled thickness). In English
// and in Japanese.
TEST_F(PrintLayoutTest, APreviewDrawsEachPageAsItPrintsAtEveryZoom) {
  for (const char* language : {"en_GB", "ja_JP"}) {
    StoreSettings({wxString("GEN_LANGUAGE=") + language});
    const bool japanese = wxString(language) == "ja_JP";
    const wxString words = japanese ? wxString::FromUTF8("公園を歩いて、古い友人に会った。") : wxString("a walk in the park, and an old friend met ");
    wxArrayString records;
    for (int i = 0; i < 30; ++i) {
      wxArrayString lines = KeyLines(wxString::Format("%d", 1001 + i),
                                     wxString::Format("2019/03/01 (Fri) %02d:%02d:%02d", 6 + i / 2, i * 7 % 60, i),
                                     words + words, "Sun", "", i == 1 ? "20190301_1002_lin.png" : "",
                                     i == 1 ? "20190301_1002_org.png" : "");
      for (wxString& line : lines)
        if (line.StartsWith("Tavimor_Hyperlink=")) line = "Tavimor_Hyperlink=https://example.org/diary";
      records.Add(Config().MakeRecordLine(lines));
    }
    const wxString day = DiaryPage(records);
    const std::map<wxString, wxBitmap> pictures = PicturesOf(day);
    const struct Resolution {
      const char* reason;
      int ppi;
    } resolutions[] = {{"a print of high quality (the print data's own)", 1200}, {"of medium quality", 600}};
    for (const Resolution& resolution : resolutions) {
      PrintGeometry paper = A4();
      paper.ppiPrinter = resolution.ppi;
      paper.pagePixels = wxSize(static_cast<int>(210 * resolution.ppi / 25.4), static_cast<int>(297 * resolution.ppi / 25.4));
      PrintLayout layout(OnePageDocument(day), paper, wxEmptyString);
      LayOutWhole(layout);
      ASSERT_GE(layout.PageCount(), 3) << language;
      // The link's width, from its word laid out.
      int linkWidth = 0;
      std::unique_ptr<wxHtmlContainerCell> cells = layout.LayOut(0);
      std::vector<PlacedCell> placed;
      CollectTerminals(cells->GetFirstChild(), placed);
      for (const PlacedCell& cell : placed)
        if (cell.cell->ConvertToText(nullptr).Contains("example.org")) linkWidth = std::max(linkWidth, cell.cell->GetWidth());
      ASSERT_GT(linkWidth, 0);

      for (const int zoom : {10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 110, 120, 150, 200}) {
        for (int page = 1; page <= layout.PageCount(); ++page) {
          const wxString why = wxString::Format("%s, %s, zoom %d%%, page %d of %d", language, resolution.reason, zoom, page,
                                                layout.PageCount());
          const wxImage drawn = PreviewOf(layout, page, pictures, zoom);
          const wxImage whole = PreviewOf(layout, page, pictures, zoom, true);
          const std::vector<bool> ofThePage = RowsOfThePage(layout, page, drawn);
          int outside = 0;
          int cut = 0;
          for (int row = 0; row < drawn.GetHeight(); ++row) {
            if (!ofThePage[static_cast<size_t>(row)]) {
              if (!WhiteRow(drawn, row)) ++outside;
              continue;
            }
            const size_t bytes = 3 * static_cast<size_t>(drawn.GetWidth());
            if (memcmp(drawn.GetData() + row * bytes, whole.GetData() + row * bytes, bytes) != 0) ++cut;
          }
          EXPECT_EQ(outside, 0) << "rows drawn outside the page's stretch: " << why;
          EXPECT_EQ(cut, 0) << "rows of the page not drawn whole: " << why;
          const double scale = static_cast<double>(drawn.GetWidth()) / paper.pagePixels.x;
          const std::vector<int> bands = UnderlineBands(drawn, std::max(3, static_cast<int>(linkWidth * scale * 0.7)));
          EXPECT_FALSE(bands.empty()) << "the links are underlined: " << why;
          for (const int thickness : bands) EXPECT_LE(thickness, 2) << "a link's underline: " << why;
        }
      }
    }
  }
}

// A print draws each page once, in the order its pages come (in reverse, or once for each collated
// copy): once a page is drawn, no picture of another page is held by the parts it laid out for
// drawing (they hold the pictures they draw), so that a print holds a page's pictures at most
// besides those it made ready ahead. Forty records of a picture each, a part each, as the Toki
// viewer prints its whole set; each row an order.
TEST_F(PrintLayoutTest, APrintInAnyOrderKeepsLaidOutOnlyThePicturesOfThePageDrawn) {
  std::vector<wxString> parts;
  std::map<wxString, wxBitmap> pictures;
  std::vector<wxString> pictureOf;
  for (int i = 0; i < 40; ++i) {
    const wxString name = Picture(wxString::Format("20190301_%d_lin.png", 1001 + i), 200, 150);
    const wxString path = DiaryPath("data/2019/img/" + name);
    pictures[path] = wxBitmap(wxImage(path));
    pictureOf.push_back(path);
    wxArrayString records;
    records.Add(Record(1001 + i, wxString::Format("%02d:%02d:00", 6 + i / 4, i % 4 * 15),
                       i % 2 ? wxString::FromUTF8("公園を歩いた。") : wxString("a walk in the park"), name,
                       i % 2 ? "C" : "L"));
    parts.push_back(DiaryPage(records));
  }
  PrintDocument document;
  document.parts = parts.size();
  document.html = [&parts](size_t part) { return parts[part]; };
  PrintLayout layout(document, A4(), wxEmptyString);
  LayOutWhole(layout);
  const int pages = layout.PageCount();
  ASSERT_GE(pages, 8);
  layout.DrawEachPageOnce();
  std::vector<int> forwards;
  for (int page = 1; page <= pages; ++page) forwards.push_back(page);
  std::vector<int> reverse(forwards.rbegin(), forwards.rend());
  std::vector<int> copies = forwards;
  copies.insert(copies.end(), forwards.begin(), forwards.end());
  const struct Order {
    const char* reason;
    std::vector<int> pages;
  } orders[] = {{"in reverse", reverse}, {"two collated copies", copies}, {"forwards", forwards}};
  wxBitmap sheet(600, 850);
  for (const Order& order : orders) {
    for (const int page : order.pages) {
      {
        wxMemoryDC dc(sheet);
        dc.SetUserScale(600.0 / A4().pagePixels.x, 850.0 / A4().pagePixels.y);
        layout.DrawPage(dc, page, &pictures);
      }
      const std::vector<size_t> onPage = layout.PartsOf(page);
      for (size_t part = 0; part < pictureOf.size(); ++part) {
        const int references = pictures[pictureOf[part]].GetRefData()->GetRefCount();
        if (std::find(onPage.begin(), onPage.end(), part) != onPage.end())
          EXPECT_GE(references, 2) << order.reason << ", page " << page << ": its picture " << part << " drawn";
        else
          EXPECT_EQ(references, 1) << order.reason << ", page " << page << ": picture " << part << " of another page held";
      }
    }
  }
}
