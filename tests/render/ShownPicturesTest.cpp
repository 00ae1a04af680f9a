// A page never waits for its pictures: it is laid out at once with each picture's box at its size,
// the view answers while a stand-in decoder holds a picture, the pictures arrive into their boxes
// (those in view first), a page left early drops its requests, a picture the machine kept from its
// decoder or that met a rest arrives all the same, and the print waits for its pictures under a
// dialog that can cancel it.

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "engine/ShownPictures.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"
#include "render/View.h"

#include "RenderFixture.h"
#include "support/Driver.h"
#include "support/FailingDecoder.h"
#include "support/HtmlLayout.h"
#include "support/LargePictures.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"
#include "support/StandInDecoder.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/progdlg.h>
#include <wx/html/htmprint.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <vector>

namespace {

bool Shown(const PictureCell* cell) { return cell->GetState() == PictureCell::State::kShown; }

// The pixels of `area` in the drawing that are not white.
int MarkedPixels(const wxImage& drawing, const wxRect& area) {
  int marked = 0;
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
      if (drawing.GetRed(x, y) != 255 || drawing.GetGreen(x, y) != 255 || drawing.GetBlue(x, y) != 255) ++marked;
  return marked;
}

// A 200 x 150 picture in X pixmap text whose numbers follow a 300 KB comment: its size lies beyond
// the part of the file a header is read from.
std::string PixmapWithItsSizeFarIn() {
  wxImage picture(200, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const int shade = (x / 20 + y / 15) % 4;
      picture.SetRGB(x, y, shade * 60, 255 - shade * 60, shade * 30);
    }
  wxMemoryOutputStream out;
  if (!picture.SaveFile(out, wxBITMAP_TYPE_XPM)) return std::string();
  std::string text(out.GetLength(), '\0');
  out.CopyTo(&text[0], text.size());
  const std::string mark = "/* XPM */\n";
  if (text.compare(0, mark.size(), mark) != 0) return std::string();
  return mark + "/* " + std::string(300000, 'x') + " */\n" + text.substr(mark.size());
}

// The view's page drawn on white, `size` large.
wxImage DrawnPage(const wxHtmlWindow* view, wxSize size) {
  wxBitmap sheet(size.x, size.y);
  {
    wxMemoryDC dc(sheet);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxHtmlRenderingInfo info;
    wxDefaultHtmlRenderingStyle style;
    info.SetStyle(&style);
    view->GetInternalRepresentation()->Draw(dc, 0, 0, 0, INT_MAX, info);
  }
  return sheet.ConvertToImage();
}

class ShownPicturesTest : public ViewTest {
 protected:
  // A picture of its own for this test (no other test has shown it), `width` x `height`.
  wxString FreshPicture(int width, int height) {
    const wxString path = wxString::FromUTF8(m_pictures.Path()) + wxString::Format("/p%d.png", ++m_made);
    WritePicture(path, width, height);
    return path;
  }

  // A photo whose pixels give the decoder seconds of time: a stand-in that holds it holds it so long.
  wxString HeldPhoto() {
    const std::string path = m_pictures.Path() + "/held.jpg";
    EXPECT_TRUE(WriteLargeJpeg(path, 6000, 4000));
    return wxString::FromUTF8(path);
  }

  // The decoder from now on: the first run holds its picture until LetDecoderGo.
  std::string HoldingDecoder() {
    const std::string folder = StandInDecoderFolder(m_decoder, HoldsUntilLetGo());
    EXPECT_FALSE(folder.empty());
    pictures::StartDecoder(wxString::FromUTF8(folder));
    return folder;
  }

  BuiltDecoderAfterwards m_restore;
  ScratchFolder m_pictures{"tavimor-shown"};
  ScratchFolder m_decoder{"tavimor-decoder"};
  int m_made = 0;
};

// While the decoder holds a picture of the page, the page's text and the picture's box are laid
// out, the view handles events and repaints; let go, the picture arrives into its box. A view that
// waited for its pictures would have given this one up (its time spent) before the page stood.
TEST_F(ShownPicturesTest, TheViewAnswersWhileTheDecoderHoldsAPicture) {
  const wxString held = HeldPhoto();
  const std::string decoder = HoldingDecoder();
  ASSERT_TRUE(m_view->SetPage("<p>words before</p><img src=\"" + held + "\" width=200 height=150><p>words after</p>"));
  EXPECT_NE(m_view->ToText().Find("words before\nwords after"), wxNOT_FOUND) << m_view->ToText();
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(wxSize(cells[0]->GetWidth(), cells[0]->GetHeight()), wxSize(200, 150));
  EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kWaiting);

  bool handled = false;
  m_view->CallAfter([&handled] { handled = true; });
  EXPECT_TRUE(WaitUntil([&handled] { return handled; }));
  EXPECT_TRUE(WaitUntilDrawn(m_view, [this] { m_view->Refresh(); }));
  EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kWaiting) << "still held";

  ASSERT_TRUE(LetDecoderGo(decoder));
  ASSERT_TRUE(WaitUntil([&] { return cells[0]->GetState() != PictureCell::State::kWaiting; }, 30000));
  EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kShown);
  EXPECT_EQ(cells[0]->GetPictureSize(), pictures::FittedSize(wxSize(6000, 4000), 200)) << "decoded for its box";
}

// Pictures of every kind of box arrive into them: sized by the tag, by its width alone in per cent
// (the height from the header), and by the header alone; the boxes stood before the pictures came.
// Shown again, the page has them at once.
TEST_F(ShownPicturesTest, PicturesArriveIntoTheirBoxes) {
  const wxString tagged = FreshPicture(80, 40);
  const wxString percent = FreshPicture(400, 100);
  const wxString own = FreshPicture(30, 20);
  const wxString page = "<p>text</p><img src=\"" + tagged + "\" width=60 height=60><" + kWidthLimitTag +
                        " max=200><img width=\"100%\" src=\"" + percent + "\"></" + kWidthLimitTag + "><img src=\"" +
                        own + "\">";
  ASSERT_TRUE(m_view->SetPage(page));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 3u);
  const wxSize boxes[] = {{60, 60}, {200, 50}, {30, 20}};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(wxSize(cells[i]->GetWidth(), cells[i]->GetHeight()), boxes[i]) << i;
  ASSERT_TRUE(WaitUntil([&] { return std::all_of(cells.begin(), cells.end(), Shown); }));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(wxSize(cells[i]->GetWidth(), cells[i]->GetHeight()), boxes[i]) << i;
  EXPECT_EQ(cells[0]->GetPictureSize(), wxSize(60, 30));
  EXPECT_EQ(cells[1]->GetPictureSize(), wxSize(200, 50));
  EXPECT_EQ(cells[2]->GetPictureSize(), wxSize(30, 20));

  ASSERT_TRUE(m_view->SetPage("<p>another date</p>"));
  const long requests = pictures::CountsSoFar().requests;
  ASSERT_TRUE(m_view->SetPage(page));
  cells = PictureCellsOf(m_view);
  EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), Shown)) << "held from the first visit";
  EXPECT_EQ(pictures::CountsSoFar().requests, requests);
}

// A box that grows with its view (a picture as wide as its view, up to its own width) gets its
// picture again at the larger size, the smaller one drawn meanwhile.
TEST_F(ShownPicturesTest, AWidenedViewAsksForTheLargerPicture) {
  const wxString wide = FreshPicture(1200, 600);
  m_frame->SetClientSize(300, 600);
  PumpEvents();
  ASSERT_TRUE(m_view->SetPage(wxString("<") + kWidthLimitTag + " max=600><img width=\"100%\" src=\"" + wide + "\"></" +
                              kWidthLimitTag + ">"));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_TRUE(WaitUntil([&] { return Shown(cells[0]); }));
  const int narrow = cells[0]->GetPictureSize().x;
  EXPECT_LE(narrow, 300);
  EXPECT_GE(5 * narrow, 4 * cells[0]->GetWidth()) << "decoded at about its box's size (laid out again since)";

  m_frame->SetClientSize(900, 600);
  ASSERT_TRUE(WaitUntil([&] { return cells[0]->GetWidth() == 600; }));
  EXPECT_TRUE(WaitUntil([&] { return cells[0]->GetPictureSize() == wxSize(600, 300); }));
  EXPECT_TRUE(Shown(cells[0]));
}

// The pictures in view are decoded before those above them: a page scrolled to its end while the
// decoder holds its first picture has the requests of the boxes in view first in the queue.
TEST_F(ShownPicturesTest, ThePicturesInViewGoFirst) {
  const wxString held = HeldPhoto();
  const std::string decoder = HoldingDecoder();
  wxString page = "<img src=\"" + held + "\" width=100 height=300><br>";
  for (int i = 0; i < 12; ++i) page += "<img src=\"" + FreshPicture(10, 30) + "\" width=100 height=300><br>";
  ASSERT_TRUE(m_view->SetPage(page));
  ASSERT_TRUE(WaitUntil([] { return pictures::QueuedPictures().size() == 12; })) << "the first one held";
  m_view->Scroll(0, INT_MAX / 2);
  ASSERT_TRUE(WaitUntilDrawn(m_view, [this] { m_view->Refresh(); }));
  // The boxes in view, top to bottom.
  int left = 0;
  int top = 0;
  m_view->CalcUnscrolledPosition(0, 0, &left, &top);
  const int bottom = top + m_view->GetClientSize().y;
  std::vector<wxString> inView;
  for (const PictureCell* cell : PictureCellsOf(m_view)) {
    const int y = cell->GetAbsPos().y;
    if (y + cell->GetHeight() > top && y < bottom && cell->GetPath() != held) inView.push_back(cell->GetPath());
  }
  ASSERT_GE(inView.size(), 2u);
  ASSERT_LT(inView.size(), 12u);
  EXPECT_TRUE(WaitUntil([&] {
    const std::vector<wxString> queued = pictures::QueuedPictures();
    return queued.size() >= inView.size() && std::equal(inView.begin(), inView.end(), queued.begin());
  }));
  ASSERT_TRUE(LetDecoderGo(decoder));
  EXPECT_TRUE(WaitUntil([this] { return pictures::QueuedPictures().empty(); }, 30000));
}

// A page's background picture waits no more than its cells' pictures: the page stands while the
// decoder holds it, and it is set once it arrives. The next page drops it.
TEST_F(ShownPicturesTest, ABackgroundPictureIsSetWhenItArrives) {
  const wxString held = HeldPhoto();
  const std::string decoder = HoldingDecoder();
  ASSERT_TRUE(m_view->SetPage("<html><body background=\"" + held + "\"><p>words</p></body></html>"));
  EXPECT_NE(m_view->ToText().Find("words"), wxNOT_FOUND);
  EXPECT_FALSE(m_view->HasBackgroundPicture());
  bool handled = false;
  m_view->CallAfter([&handled] { handled = true; });
  EXPECT_TRUE(WaitUntil([&handled] { return handled; }));
  EXPECT_FALSE(m_view->HasBackgroundPicture()) << "still held";
  ASSERT_TRUE(LetDecoderGo(decoder));
  EXPECT_TRUE(WaitUntil([this] { return m_view->HasBackgroundPicture(); }, 30000));

  ASSERT_TRUE(m_view->SetPage("<p>no background</p>"));
  EXPECT_FALSE(m_view->HasBackgroundPicture());
  // Held from the first showing, and large: its bitmap is made a band at a time, the view answering
  // between the bands.
  const long requests = pictures::CountsSoFar().requests;
  ASSERT_TRUE(m_view->SetPage("<html><body background=\"" + held + "\"><p>words</p></body></html>"));
  EXPECT_FALSE(m_view->HasBackgroundPicture()) << "not made at once";
  handled = false;
  m_view->CallAfter([&handled] { handled = true; });
  EXPECT_TRUE(WaitUntil([this] { return m_view->HasBackgroundPicture(); }));
  EXPECT_TRUE(handled);
  EXPECT_EQ(pictures::CountsSoFar().requests, requests) << "held from the first showing";
}

// A large picture becomes a bitmap a band of rows at a time, each step a part of it; the bitmap is
// the picture, its transparent parts laid over the colour it is drawn on. A small one is made in
// one step as it is, its transparency kept.
TEST(BitmapInStepsTest, ALargePictureIsMadeABandAtATime) {
  const struct {
    wxSize size;
    bool alpha;
    bool mask;
    int steps;
    const char* why;
  } cases[] = {
      {{1000, 600}, false, false, 5, "a large picture: bands of 131 rows"},
      {{1000, 600}, true, false, 5, "with alpha: laid over the colour"},
      {{1000, 600}, false, true, 5, "with a mask: its colour becomes the colour under it"},
      {{100, 100}, true, false, 1, "a small one at once, its alpha kept"},
  };
  const wxColour under(10, 200, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    wxImage picture(c.size.x, c.size.y);
    for (int y = 0; y < c.size.y; ++y)
      for (int x = 0; x < c.size.x; ++x) picture.SetRGB(x, y, x % 256, y % 256, (x + y) % 256);
    if (c.alpha) {
      picture.InitAlpha();
      for (int y = 0; y < c.size.y; ++y)
        for (int x = 0; x < c.size.x; ++x) picture.SetAlpha(x, y, x < c.size.x / 2 ? 0 : 255);
    }
    if (c.mask) picture.SetMaskColour(0, 0, 0);
    BitmapInSteps making(picture, under);
    int steps = 1;
    while (!making.Step()) ++steps;
    EXPECT_EQ(steps, c.steps);
    ASSERT_TRUE(making.Done());
    const wxImage made = making.Bitmap().ConvertToImage();
    ASSERT_EQ(made.GetSize(), c.size);
    if (c.steps == 1) {
      EXPECT_EQ(made.HasAlpha(), c.alpha);
      continue;
    }
    int wrong = 0;
    for (int y = 0; y < c.size.y; ++y)
      for (int x = 0; x < c.size.x; ++x) {
        const bool clear = (c.alpha && x < c.size.x / 2) || (c.mask && x % 256 == 0 && y % 256 == 0 && (x + y) % 256 == 0);
        const wxColour expected = clear ? under : wxColour(x % 256, y % 256, (x + y) % 256);
        if (made.GetRed(x, y) != expected.Red() || made.GetGreen(x, y) != expected.Green() ||
            made.GetBlue(x, y) != expected.Blue())
          ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// A picture held at one size serves a smaller box without the decoder: one a little smaller (a
// narrowed view) at once, drawn scaled into its box; a much smaller one scaled down on the decoding
// thread, the view waiting meanwhile, never on its own thread.
TEST_F(ShownPicturesTest, AHeldPictureServesSmallerBoxesWithoutTheDecoder) {
  const wxString picture = FreshPicture(800, 600);
  ASSERT_TRUE(m_view->SetPage("<img src=\"" + picture + "\" width=400 height=300>"));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_TRUE(WaitUntil([&] { return Shown(cells[0]); }));
  const long requests = pictures::CountsSoFar().requests;

  ASSERT_TRUE(m_view->SetPage("<img src=\"" + picture + "\" width=380 height=285>"));
  cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_TRUE(Shown(cells[0])) << "at once";
  EXPECT_EQ(cells[0]->GetPictureSize(), wxSize(400, 300)) << "drawn scaled into its box";

  ASSERT_TRUE(m_view->SetPage("<img src=\"" + picture + "\" width=80 height=60>"));
  cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kWaiting) << "scaled on the decoding thread";
  ASSERT_TRUE(WaitUntil([&] { return Shown(cells[0]); }));
  EXPECT_EQ(cells[0]->GetPictureSize(), wxSize(80, 60));
  EXPECT_EQ(pictures::CountsSoFar().requests, requests) << "nothing decoded again";
}

// A large picture arrives into its box a band at a time: the box waits, the view answering between
// the bands, until its bitmap is whole.
TEST_F(ShownPicturesTest, ALargePictureArrivesABandAtATime) {
  const wxString picture = FreshPicture(1600, 1200);
  ASSERT_TRUE(m_view->SetPage("<img src=\"" + picture + "\" width=1600 height=1200>"));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_TRUE(WaitUntil([&] { return Shown(cells[0]); }));
  EXPECT_EQ(cells[0]->GetPictureSize(), wxSize(1600, 1200));
  // Held now: shown again, it is made in bands all the same, never at once.
  ASSERT_TRUE(m_view->SetPage("<p>another date</p>"));
  ASSERT_TRUE(m_view->SetPage("<img src=\"" + picture + "\" width=1600 height=1200>"));
  cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kWaiting);
  bool handled = false;
  m_view->CallAfter([&handled] { handled = true; });
  ASSERT_TRUE(WaitUntil([&] { return Shown(cells[0]); }));
  EXPECT_TRUE(handled);
  EXPECT_EQ(cells[0]->GetPictureSize(), wxSize(1600, 1200));
}

// A print asked for while the view's pictures wait goes before them: its request is the first the
// decoding thread takes after the picture it holds. Its pictures live as long as the print holds
// them.
TEST_F(ShownPicturesTest, APrintsPicturesGoBeforeTheViewsAndLiveAsLongAsThePrint) {
  const wxString held = HeldPhoto();
  const std::string decoder = HoldingDecoder();
  wxString page = "<img src=\"" + held + "\" width=100 height=100>";
  for (int i = 0; i < 6; ++i) page += "<img src=\"" + FreshPicture(30, 20) + "\" width=30 height=20>";
  ASSERT_TRUE(m_view->SetPage(page));
  ASSERT_TRUE(WaitUntil([] { return pictures::QueuedPictures().size() == 6; })) << "the first one held";

  const wxString printed = FreshPicture(40, 40);
  wxString firstQueued;
  m_frame->CallAfter([&] {
    const std::vector<wxString> queued = pictures::QueuedPictures();
    if (!queued.empty()) firstQueued = queued.front();
    LetDecoderGo(decoder);
  });
  const int alive = PrintPictures::Alive();
  std::shared_ptr<const PrintPictures> pictures =
      WaitForPagePictures("<img src=\"" + printed + "\" width=40 height=40>", wxEmptyString, m_frame);
  ASSERT_TRUE(pictures);
  EXPECT_EQ(firstQueued, printed) << "the print's request first";
  ASSERT_EQ(pictures->bitmaps.count(printed), 1u);
  EXPECT_EQ(pictures->bitmaps.at(printed).GetSize(), wxSize(40, 40));
  EXPECT_EQ(PrintPictures::Alive(), alive + 1);
  pictures.reset();
  EXPECT_EQ(PrintPictures::Alive(), alive);
  EXPECT_TRUE(WaitUntil([] { return pictures::QueuedPictures().empty(); }, 30000));
}


// A page left while its pictures wait costs nothing more: its requests go at once, none of them is
// handed to the decoder after the one it holds, and a view that goes leaves none behind. The held
// picture, decoded all the same, shows at once when the page comes back.
TEST_F(ShownPicturesTest, APageLeftEarlyDropsItsRequests) {
  const wxString held = HeldPhoto();
  const std::string decoder = HoldingDecoder();
  wxString page = "<p>pictures</p><img src=\"" + held + "\" width=120 height=80>";
  std::vector<wxString> others;
  for (int i = 0; i < 8; ++i) {
    others.push_back(FreshPicture(40, 20));
    page += "<img src=\"" + others.back() + "\" width=40 height=20>";
  }
  const long requests = pictures::CountsSoFar().requests;
  ASSERT_TRUE(m_view->SetPage(page));
  ASSERT_TRUE(WaitUntil([] { return pictures::QueuedPictures().size() == 8; })) << "the first one held";
  ASSERT_TRUE(m_view->SetPage("<p>another date</p>"));
  EXPECT_TRUE(pictures::QueuedPictures().empty());

  ASSERT_TRUE(LetDecoderGo(decoder));
  // Held by one run, then decoded by the next (for its box's side): two requests, and no other.
  pictures::FileIdentity heldFile;
  ASSERT_TRUE(pictures::IdentityOf(held, heldFile));
  wxImage decoded;
  ASSERT_TRUE(WaitUntil([&] { return pictures::Memory().Held(heldFile, 120, decoded); }, 30000));
  EXPECT_EQ(pictures::CountsSoFar().requests, requests + 2) << "the dropped ones were never handed over";
  ASSERT_TRUE(m_view->SetPage(page));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_TRUE(Shown(cells[0])) << "decoded for the page that was left, shown at once";

  // A view that goes takes its requests with it.
  m_view->Destroy();
  m_view = nullptr;
  EXPECT_TRUE(pictures::QueuedPictures().empty());
  PumpEvents();
}

// What the picture did not cause never shows it broken: a decoder that the machine kept from working
// on it (ready but never answering, never saying it is ready, stopped while it works) is ended by
// the decoding thread and the picture asked for again, also after the tries of one turn are used up
// (and the rest between them is over), and a decoder that ended on it once is followed by a fresh
// one. On this very visit each picture arrives, the waiting sign meanwhile, and no file is
// remembered as failed.
TEST_F(ShownPicturesTest, APictureArrivesWhateverTheMachineDidToItsDecoder) {
  const std::string built = "exec '" TAVIMOR_BUILT_PROGRAM "/" + std::string(pictures::kDecoderName) + "'";
  const struct {
    std::string firstRuns;
    int runs;
    const char* why;
  } cases[] = {
      {"printf R; exec sleep 60", 1, "ready, then never answers"},
      {"exec sleep 60", 1, "never says it is ready"},
      {"printf R; head -c " + std::to_string(sizeof(pictures::wire::RequestHeader)) + " >/dev/null; kill -STOP $$", 1,
       "stopped while it works"},
      {"printf R; exec sleep 60", pictures::kMostTriesForTheMachine, "stalled in every try of its turn"},
      {DiesHoldingThePicture(), 1, "ended on the picture once"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScratchFolder scratch("tavimor-decoder");
    const std::string folder = StandInDecoderFolder(scratch, c.firstRuns, built, c.runs);
    ASSERT_FALSE(folder.empty());
    pictures::StartDecoder(wxString::FromUTF8(folder));
    const wxString picture = FreshPicture(50, 40);
    ASSERT_TRUE(m_view->SetPage("<p>a day</p><img src=\"" + picture + "\">"));
    std::vector<PictureCell*> cells = PictureCellsOf(m_view);
    ASSERT_EQ(cells.size(), 1u);
    const long rests = pictures::CountsSoFar().rests;
    ASSERT_TRUE(WaitUntil(
        [&] {
          if (pictures::CountsSoFar().rests > rests) pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds);
          return cells[0]->GetState() != PictureCell::State::kWaiting;
        },
        30000));
    EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kShown);
    EXPECT_EQ(cells[0]->GetPictureSize(), wxSize(50, 40));
    EXPECT_FALSE(pictures::IsRefusedPicture(picture));
  }
}

// A rest after failures delays the pictures after it and answers for none of them: two pictures
// whose decoders die on them (a fresh one too) show the broken sign and make the decoder rest; the
// sound pictures queued behind them keep the waiting sign through the rest and arrive once it is
// over.
TEST_F(ShownPicturesTest, ARestDelaysThePicturesAfterItAndAnswersForNone) {
  const std::string folder = StandInDecoderFolder(m_decoder, DiesHoldingThePicture(), "exec '" TAVIMOR_BUILT_PROGRAM
                                                  "/" + std::string(pictures::kDecoderName) + "'", 4);
  ASSERT_FALSE(folder.empty());
  pictures::StartDecoder(wxString::FromUTF8(folder));
  const long rests = pictures::CountsSoFar().rests;
  wxString page = "<p>a day</p>";
  for (int i = 0; i < 5; ++i) page += "<img src=\"" + FreshPicture(30 + i, 20) + "\">";
  ASSERT_TRUE(m_view->SetPage(page));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 5u);
  ASSERT_TRUE(WaitUntil(
      [&] { return pictures::CountsSoFar().rests > rests && cells[1]->GetState() != PictureCell::State::kWaiting; },
      30000))
      << "the decoder rests";
  EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kBroken);
  EXPECT_EQ(cells[1]->GetState(), PictureCell::State::kBroken);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(cells[i]->GetState(), PictureCell::State::kWaiting) << "picture " << i;

  pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds);
  ASSERT_TRUE(WaitUntil([&] { return std::all_of(cells.begin() + 2, cells.end(), Shown); }, 30000));
  for (int i = 2; i < 5; ++i) EXPECT_EQ(cells[i]->GetPictureSize(), wxSize(30 + i, 20));
  EXPECT_EQ(pictures::CountsSoFar().rests, rests + 1);
}

// A rest is no refusal: a picture asked for while no decoder can start (the decoder rests, as for
// the logo of an About page opened then) keeps the waiting sign, its request queued again, and
// arrives once a decoder starts.
TEST_F(ShownPicturesTest, APictureAskedWhileNoDecoderCanStartArrivesAfterTheRest) {
  const wxString picture = FreshPicture(40, 30);
  std::vector<PictureCell*> cells;
  {
    const FailingDecoder failing;
    const long rests = pictures::CountsSoFar().rests;
    ASSERT_TRUE(m_view->SetPage("<p>about</p><img src=\"" + picture + "\">"));
    cells = PictureCellsOf(m_view);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return pictures::CountsSoFar().rests > rests; })) << "the decoder rests";
    auto queued = [&] {
      const std::vector<wxString> waiting = pictures::QueuedPictures();
      return std::find(waiting.begin(), waiting.end(), picture) != waiting.end();
    };
    ASSERT_TRUE(WaitUntil([&] { return queued() || cells[0]->GetState() != PictureCell::State::kWaiting; }));
    PumpEvents();
    EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kWaiting) << "on its way, not broken";
  }
  ASSERT_TRUE(WaitUntil([&] { return Shown(cells[0]); }, 10000));
  EXPECT_EQ(cells[0]->GetPictureSize(), wxSize(40, 30));
  EXPECT_FALSE(pictures::IsRefusedPicture(picture));
}

// A decoder that can never start leaves no picture on its way for good: after the rests it waits
// out, the picture shows the broken sign.
TEST_F(ShownPicturesTest, APictureNoDecoderCanEverStartForEndsBroken) {
  const FailingDecoder failing;
  const wxString picture = FreshPicture(40, 30);
  ASSERT_TRUE(m_view->SetPage("<p>a day</p><img src=\"" + picture + "\">"));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_TRUE(WaitUntil(
      [&] {
        pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds);
        return cells[0]->GetState() != PictureCell::State::kWaiting;
      },
      30000));
  EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kBroken);
}

// The program's own pictures on a page (weather, moon) wait for no decoder: with none that can
// start they show at once, and no decoder is asked for them. A picture of the diary beside them
// still waits for one.
TEST_F(ShownPicturesTest, AProgramsOwnPicturesOnAPageShowWhenNoDecoderCanStart) {
  ProgramFolder program;
  const wxString weather = program.Abs("share/tavimor/res/weather/weather01.png");
  const wxString moon = program.Abs("share/tavimor/res/moon/moon00.png");
  const wxString diarys = FreshPicture(40, 30);
  const FailingDecoder failing;
  const long requests = pictures::CountsSoFar().requests;
  ASSERT_TRUE(m_view->SetPage("<img src=\"" + weather + "\"><img width=22 height=22 src=\"" + moon + "\"><img src=\"" +
                              diarys + "\">"));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 3u);
  ASSERT_TRUE(WaitUntil([&] { return Shown(cells[0]) && Shown(cells[1]); }));
  EXPECT_EQ(cells[0]->GetPictureSize(), wxSize(32, 32));
  EXPECT_EQ(cells[2]->GetState(), PictureCell::State::kWaiting) << "the diary's picture waits for a decoder";
  EXPECT_LE(pictures::CountsSoFar().requests, requests + 1) << "asked for the diary's picture alone";
}

// A picture named relative to its page is found in the page's folder and below; one that climbs
// out with "..", however it spells it, is not read (a diary's page is outside input), though the
// file it names is there. The print and a page's background find their pictures the same way.
TEST_F(ShownPicturesTest, APictureRelativeToItsPageStaysInThePagesFolder) {
  const wxString root = wxString::FromUTF8(m_pictures.Path());
  ASSERT_TRUE(wxFileName::Mkdir(root + "/page/sub", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
  WritePicture(root + "/page/own.png", 30, 20);
  WritePicture(root + "/page/sub/below.png", 40, 20);
  WritePicture(root + "/outside.png", 50, 20);
  const struct {
    const char* source;
    bool shown;
    const char* why;
  } cases[] = {
      {"own.png", true, "the page's own folder"},
      {"./sub/below.png", true, "a folder below it"},
      {"sub/../own.png", true, "down and back up stays inside"},
      {"../outside.png", false, "the folder above the page"},
      {"sub/../../outside.png", false, "down, then out past the page's folder"},
      {"%2E%2E/outside.png", false, "the climb spelled in escapes"},
      {"file:../outside.png", false, "the climb as a file address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + ": " + c.why);
    const wxString page = root + "/page/page.htm";
    ASSERT_TRUE(WriteBytes(page, std::string("<p>a page</p><img src=\"") + c.source + "\">"));
    ASSERT_TRUE(m_view->LoadFile(wxFileName(page)));
    ASSERT_TRUE(WaitUntil([this] { return AllPicturesArrived(m_view); }));
    const std::vector<PictureCell*> cells = PictureCellsOf(m_view);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(Shown(cells[0]), c.shown);
    EXPECT_EQ(cells[0]->GetPath().empty(), !c.shown);
    EXPECT_EQ(PicturePathOf(c.source, root + "/page/").empty(), !c.shown) << "the print's road";
  }
}

// The broken-picture sign is drawn at its own size at the top left of the picture's box, not
// stretched over it: nothing is drawn in the box beyond the sign.
TEST_F(ShownPicturesTest, TheBrokenSignKeepsItsOwnSize) {
  ASSERT_TRUE(m_view->SetPage("<img src=\"" + wxString::FromUTF8(m_pictures.Path()) + "/missing.png\" width=300 height=200>"));
  std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_EQ(cells[0]->GetState(), PictureCell::State::kBroken);
  const wxSize sign = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE).GetSize();
  ASSERT_LT(sign.x, 300);
  ASSERT_LT(sign.y, 200);

  const wxImage drawing = DrawnPage(m_view, wxSize(500, 400));
  const wxPoint at = cells[0]->GetAbsPos();
  EXPECT_GT(MarkedPixels(drawing, wxRect(at, sign)), 0) << "the sign is drawn";
  EXPECT_EQ(MarkedPixels(drawing, wxRect(at.x + sign.x, at.y, 300 - sign.x, 200)), 0) << "nothing right of it";
  EXPECT_EQ(MarkedPixels(drawing, wxRect(at.x, at.y + sign.y, sign.x, 200 - sign.y)), 0) << "nothing below it";
}

// A picture whose header declares a few pixels and that fails (a hostile file that brings every
// decoder down) shows the broken sign at its own size: its box, laid out at the declared size as
// the page's picture block lays it out, grows to hold the whole sign.
TEST_F(ShownPicturesTest, ATinyDeclaredPictureThatFailsShowsTheWholeSign) {
  const struct {
    const char* fixture;
    wxSize declared;
  } cases[] = {{"iff24-nocmap.iff", {16, 1}}, {"tga16-truecolour-with-cmap.tga", {7, 2}}, {"ani-seq-in-rate.ani", {1, 1}}};
  wxString page = "<p>a day</p>";
  for (const auto& c : cases) {
    // A copy of its own: no other test has had it fail.
    const wxString path = wxString::FromUTF8(m_pictures.Path()) + "/" + c.fixture;
    ASSERT_TRUE(WriteBytes(path, ReadBytes(wxString(TAVIMOR_TEST_FIXTURES) + "/pictures/" + c.fixture)));
    ASSERT_EQ(pictures::HeaderSize(path), c.declared) << c.fixture;
    page += "<div align=\"center\">" + FittedPicture(path) + "</div><p>after</p>";
  }
  ASSERT_TRUE(m_view->SetPage(page));
  const std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 3u);
  // Two failures in a row make the decoder rest: its time is let pass.
  const long rests = pictures::CountsSoFar().rests;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (pictures::CountsSoFar().rests > rests) pictures::LetRestTimePass(pictures::kDecoderRestMilliseconds);
        return AllPicturesArrived(m_view);
      },
      30000));
  const wxBitmap sign = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE);
  // The sign drawn alone on white: so many of its pixels show.
  wxBitmap alone(sign.GetWidth(), sign.GetHeight());
  {
    wxMemoryDC dc(alone);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.DrawBitmap(sign, 0, 0, true);
  }
  const int signPixels = MarkedPixels(alone.ConvertToImage(), wxRect(sign.GetSize()));
  ASSERT_GT(signPixels, 0);
  const wxImage drawing = DrawnPage(m_view, m_view->GetVirtualSize());
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].fixture);
    EXPECT_EQ(cells[i]->GetState(), PictureCell::State::kBroken);
    EXPECT_GE(cells[i]->GetWidth(), sign.GetWidth());
    EXPECT_GE(cells[i]->GetHeight(), sign.GetHeight());
    EXPECT_EQ(MarkedPixels(drawing, wxRect(cells[i]->GetAbsPos(), sign.GetSize())), signPixels) << "the whole sign";
  }
  ExpectPageWithin(m_view);
}

// A picture whose header tells no size is laid out at the size it arrives at, as a page lays out a
// picture whose header told it: its own width where the view has room, else the view's, its height
// in proportion. An X pixmap whose numbers lie beyond the part of the file a header is read from,
// and a photo with six 65 KB blocks of camera data before its frame, in a view narrower than
// the photo, and the photo again beside a record's text (a table column of 40 %).
TEST_F(ShownPicturesTest, APictureWhoseHeaderToldNoSizeIsLaidOutAtItsDecodedSize) {
  m_frame->SetClientSize(500, 600);
  PumpEvents();
  const wxString pixmap = wxString::FromUTF8(m_pictures.Path()) + "/size-far-in.xpm";
  ASSERT_TRUE(WriteBytes(pixmap, PixmapWithItsSizeFarIn()));
  ASSERT_EQ(pictures::HeaderSize(pixmap), wxSize()) << "the header tells no size";
  const wxString photo = wxString::FromUTF8(m_pictures.Path()) + "/camera-data.jpg";
  {
    const std::string plain = m_pictures.Path() + "/plain.jpg";
    ASSERT_TRUE(WriteLargeJpeg(plain, 800, 600));
    const std::string jpeg = ReadBytes(wxString::FromUTF8(plain));
    std::string block = "\xFF\xE1\xFF\xFF" "Exif";
    block.resize(2 + 0xFFFF, '\0');
    std::string withData = jpeg.substr(0, 2);
    for (int i = 0; i < 6; ++i) withData += block;
    withData += jpeg.substr(2);
    ASSERT_TRUE(WriteBytes(photo, withData));
  }
  ASSERT_TRUE(m_view->SetPage("<p>a day</p><div align=\"center\">" + FittedPicture(pixmap) + "</div><div align=\"center\">" +
                              FittedPicture(photo) + "</div><p>after</p>" +
                              "<table width=\"100%\" border=0 cellspacing=0 cellpadding=6><tr><td width=\"40%\">"
                              "<div align=\"center\">" + FittedPicture(photo) +
                              "</div></td><td>the words of the day beside the picture</td></tr></table>"));
  const std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 3u);
  ASSERT_TRUE(WaitUntil([&] { return std::all_of(cells.begin(), cells.end(), Shown); }, 30000));
  PumpEvents();
  EXPECT_EQ(wxSize(cells[0]->GetWidth(), cells[0]->GetHeight()), wxSize(200, 150)) << "its own size";
  const int room = m_view->GetClientSize().x;
  ASSERT_LT(room, 800);
  EXPECT_LE(cells[1]->GetWidth(), room) << "no wider than the view";
  EXPECT_GE(cells[1]->GetWidth(), room - 40) << "as wide as the view allows";
  EXPECT_NEAR(cells[1]->GetHeight(), cells[1]->GetWidth() * 600 / 800, 1) << "its height in proportion";
  EXPECT_LE(cells[2]->GetWidth(), room / 2) << "no wider than its column";
  EXPECT_GE(cells[2]->GetWidth(), room / 4) << "as wide as its column allows";
  EXPECT_NEAR(cells[2]->GetHeight(), cells[2]->GetWidth() * 600 / 800, 1) << "its height in proportion";
  EXPECT_GT(WidthOfWordsBeside(cells[2], m_view->GetInternalRepresentation()), 0) << "the words stand beside it";
  ExpectPageWithin(m_view);
  EXPECT_FALSE(ScrollsSideways(m_view));
}

// The print takes the pictures its page waited for, by file: a picture no view holds is drawn in
// the print after the wait. Cancelled while the decoder holds a picture, the wait ends at once.
TEST_F(ShownPicturesTest, APrintWaitsForItsPicturesAndCanBeCancelled) {
  const wxString picture = FreshPicture(40, 40);
  const wxString page = "<html><body><img src=\"" + picture + "\" width=40 height=40></body></html>";
  std::shared_ptr<const PrintPictures> pictures;
  auto printed = [&page, &pictures] {
    const PrintWithPictures laidOut(pictures);
    wxBitmap sheet(300, 300);
    {
      wxMemoryDC dc(sheet);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      wxHtmlDCRenderer print;
      print.SetDC(&dc);
      print.SetSize(300, 300);
      print.SetHtmlText(page, wxEmptyString, true);
      print.Render(0, 0);
    }
    return sheet.ConvertToImage();
  };
  pictures = WaitForPagePictures(page, wxEmptyString, m_frame);
  ASSERT_TRUE(pictures);
  const wxImage drawn = printed();
  int coloured = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (drawn.GetRed(x, y) == 200 && drawn.GetGreen(x, y) == 120 && drawn.GetBlue(x, y) == 40) ++coloured;
  EXPECT_GE(coloured, 30 * 30) << "the picture is printed";

  const wxString held = HeldPhoto();
  const std::string decoder = HoldingDecoder();
  bool pressed = false;
  m_frame->CallAfter([&pressed] {
    for (wxWindow* window : wxTopLevelWindows) {
      if (!dynamic_cast<wxGenericProgressDialog*>(window)) continue;
      if (wxWindow* cancel = window->FindWindow(wxID_CANCEL)) {
        Press(cancel);
        pressed = true;
      }
    }
  });
  EXPECT_FALSE(WaitForPagePictures("<img src=\"" + held + "\">", wxEmptyString, m_frame));
  EXPECT_TRUE(pressed);
  ASSERT_TRUE(LetDecoderGo(decoder));
  EXPECT_TRUE(WaitUntil([&decoder] { return !DecoderHolds(decoder); }));
}

}  // namespace

// A print's pages ask for their pictures ahead: at page 1, while the decoder holds page 1's photo,
// the pictures of the next pages wait in the queue in page order, as far as the reach goes and no
// further. Each page is ready once its pictures are bitmaps; a picture goes once no page from the
// one printed on draws it (one that a later page draws as well stays), and a picture that fails
// leaves its page ready all the same.
TEST_F(ShownPicturesTest, APrintAsksForThePicturesOfThePagesAheadAndLetsThemGoBehind) {
  constexpr int kPages = PrintPicturesAhead::kPagesAhead + 4;
  const wxString held = HeldPhoto();
  const wxString shared = FreshPicture(20, 20);  // drawn on pages 1 and 3
  const wxString broken = wxString::FromUTF8(m_pictures.Path()) + "/broken.png";
  ASSERT_TRUE(WriteBytes(broken, "not a picture"));
  std::vector<wxString> own(kPages + 1);
  for (int page = 2; page <= kPages; ++page) own[page] = FreshPicture(30, 20);
  const auto pageHtml = [&](int page) {
    wxString html = "<img src=\"" + (page == 1 ? held : own[page]) + "\" width=40 height=30>";
    if (page == 1 || page == 3) html += "<img src=\"" + shared + "\" width=20 height=20>";
    if (page == 2) html += "<img src=\"" + broken + "\" width=20 height=20>";
    return html;
  };
  const std::string decoder = HoldingDecoder();
  PrintPicturesAhead ahead(pageHtml, kPages, wxEmptyString);
  ahead.From(1);
  EXPECT_EQ(ahead.AskedThrough(), PrintPicturesAhead::kPagesAhead);
  ASSERT_TRUE(WaitUntil([&decoder] { return DecoderHolds(decoder); }));
  // Page 1's second picture, then the pages ahead; the file that is no picture was refused unread.
  wxArrayString expected;
  expected.Add(shared);
  for (int page = 2; page <= PrintPicturesAhead::kPagesAhead; ++page) expected.Add(own[page]);
  wxArrayString queued;
  for (const wxString& path : pictures::QueuedPictures()) queued.Add(path);
  EXPECT_EQ(wxJoin(queued, '\n'), wxJoin(expected, '\n')) << "asked ahead, in page order, behind the held photo";
  EXPECT_FALSE(ahead.Ready(1));

  ASSERT_TRUE(LetDecoderGo(decoder));
  for (int page = 1; page <= 3; ++page)
    ASSERT_TRUE(WaitUntil([&] {
      ahead.Work(std::chrono::milliseconds(20));
      return ahead.Ready(page);
    }, 30000)) << "page " << page;
  EXPECT_EQ(ahead.Bitmaps().count(held), 1u);
  EXPECT_EQ(ahead.Bitmaps().at(own[2]).GetSize(), wxSize(30, 20));
  EXPECT_EQ(ahead.Bitmaps().count(broken), 0u) << "failed: the page is drawn with the broken sign";

  ahead.From(2);
  EXPECT_EQ(ahead.Bitmaps().count(held), 0u) << "only page 1 drew it";
  EXPECT_EQ(ahead.Bitmaps().count(shared), 1u) << "page 3 draws it too";
  EXPECT_EQ(ahead.AskedThrough(), PrintPicturesAhead::kPagesAhead + 1);
  ahead.From(4);
  EXPECT_EQ(ahead.Bitmaps().count(shared), 0u);
  EXPECT_EQ(ahead.Bitmaps().count(own[3]), 0u);
  EXPECT_TRUE(WaitUntil([&] {
    ahead.Work(std::chrono::milliseconds(20));
    return ahead.Ready(4);
  }, 30000));

  // Pages come in any order (a print in reverse, copies collated): a page asked for after a later
  // one, its pictures let go meanwhile, has them made ready again.
  for (const int page : {kPages, 3, 1}) {
    ahead.From(page);
    EXPECT_TRUE(WaitUntil([&] {
      ahead.Work(std::chrono::milliseconds(20));
      return ahead.Ready(page);
    }, 30000)) << "page " << page;
  }
}

// A print's pages come in the order the print dialog chose: forwards, in reverse (its "Reverse"),
// all of them again for each collated copy, or every other sheet. Whatever the order, the pictures
// held are those of the few pages from the one printed on, in the order the pages come (at most
// one a page here), each page finds its picture made, and from the second page on the page that
// follows, when it is near, was asked for before it comes. 40 pages of one picture each; each row
// an order, the reason per row.
TEST_F(ShownPicturesTest, APrintHoldsThePicturesOfAFewPagesInWhateverOrderItsPagesCome) {
  constexpr int kPages = 40;
  std::vector<wxString> own(kPages + 1);
  for (int page = 1; page <= kPages; ++page) own[page] = FreshPicture(30, 20);
  const auto pageHtml = [&own](int page) { return "<img src=\"" + own[page] + "\" width=30 height=20>"; };
  std::vector<int> forwards;
  for (int page = 1; page <= kPages; ++page) forwards.push_back(page);
  const std::vector<int> reverse(forwards.rbegin(), forwards.rend());
  const auto twice = [](std::vector<int> pages) {
    const std::vector<int> once = pages;
    pages.insert(pages.end(), once.begin(), once.end());
    return pages;
  };
  std::vector<int> oddInReverse;
  for (int page = kPages - 1; page >= 1; page -= 2) oddInReverse.push_back(page);
  const struct Order {
    const char* reason;
    std::vector<int> pages;
  } orders[] = {
      {"forwards, as a print goes by default", forwards},
      {"in reverse: the last page first", reverse},
      {"two collated copies: page 1 again after the last", twice(forwards)},
      {"two collated copies in reverse: the last page again after page 1", twice(reverse)},
      {"the odd sheets in reverse: every other page", oddInReverse},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.reason);
    PrintPicturesAhead ahead(pageHtml, kPages, wxEmptyString);
    size_t most = 0;
    for (size_t at = 0; at < order.pages.size(); ++at) {
      const int page = order.pages[at];
      ahead.From(page);
      most = std::max(most, ahead.Held());
      if (at > 0 && at + 1 < order.pages.size() && std::abs(order.pages[at + 1] - page) < PrintPicturesAhead::kPagesAhead &&
          std::abs(page - order.pages[at - 1]) < PrintPicturesAhead::kPagesAhead) {
        const int next = order.pages[at + 1];
        const int reach = ahead.AskedThrough();
        EXPECT_TRUE((next - page) * (reach - page) > 0 && std::abs(reach - page) >= std::abs(next - page))
            << "page " << page << ": the next, " << next << ", is ahead of the reach " << reach;
      }
      ASSERT_TRUE(WaitUntil([&] {
        ahead.Work(std::chrono::milliseconds(20));
        return ahead.Ready(page);
      }, 30000)) << "page " << page;
      EXPECT_EQ(ahead.Bitmaps().count(own[page]), 1u) << "page " << page;
      most = std::max(most, ahead.Held());
    }
    EXPECT_LE(most, static_cast<size_t>(PrintPicturesAhead::kPagesAhead)) << "the most pictures held at once";
  }
}
