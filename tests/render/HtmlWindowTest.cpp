// The HTML view: which clicked links are handed to the browser, that the page stays, and that the
// pages of the built-in designs render in a real view with every picture they name.

#include "engine/PictureDecoder.h"
#include "render/Design.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"
#include "render/View.h"

#include "RenderFixture.h"
#include "support/Driver.h"
#include "support/HtmlLayout.h"
#include "support/LargePictures.h"
#include "support/ProcessSizes.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"
#include "support/Seams.h"

#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmprint.h>
#include <wx/modalhook.h>

#include <malloc.h>

#include <string>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Renders the page as the print does on a square sheet of the given side; the height it took.
int PrintedHeight(const wxString& page, int side) {
  wxBitmap sheet(side, side);
  wxMemoryDC dc(sheet);
  wxHtmlDCRenderer print;
  print.SetDC(&dc);
  print.SetSize(side, side);
  print.SetHtmlText(page, wxEmptyString, true);
  print.Render(0, 0);
  dc.SelectObject(wxNullBitmap);
  return print.GetTotalHeight();
}

// The first cell (depth first) that carries a link.
const wxHtmlCell* FindLinkedCell(const wxHtmlCell* cell) {
  for (; cell; cell = cell->GetNext()) {
    if (cell->GetLink() && !cell->GetFirstChild()) return cell;
    if (const wxHtmlCell* inner = FindLinkedCell(cell->GetFirstChild())) return inner;
  }
  return nullptr;
}

class HtmlWindowTest : public ViewTest {
 protected:

  // The view settings of a built-in design, as the settings dialogs hand them on.
  wxArrayString BuiltinDesign(const wxString& name) const {
    Design design;
    for (const wxString& line : design.LoadBuiltinDesigns()) {
      if (design.GetDesignLineValue(line, "VIEW_THEMA") != name) continue;
      wxArrayString lines = Lines({"VIEW_MOON_AGE=IMAGE", "VIEW_WEATHER_TRANSPARENT=YES"});
      for (const wxString& key : Design::DesignKeys()) lines.Add(key + "=" + design.GetDesignLineValue(line, key));
      return lines;
    }
    ADD_FAILURE() << "no built-in design " << name;
    return wxArrayString();
  }

  // Shows the page and checks that every picture it names arrives into its box.
  void ExpectAllPicturesShown(const wxString& page, size_t atLeast) {
    ASSERT_TRUE(m_view->SetPage(page));
    const std::vector<PictureCell*> cells = PictureCellsOf(m_view);
    EXPECT_GE(cells.size(), atLeast);
    EXPECT_TRUE(WaitUntil([&] { return AllPicturesArrived(m_view); }));
    for (const PictureCell* cell : cells)
      EXPECT_EQ(cell->GetState(), PictureCell::State::kShown) << "missing picture " << cell->GetPath();
  }
};

TEST_F(HtmlWindowTest, OnlyWebMailAndExistingFileTargetsAreHandedOn) {
  WritePicture(ImageDir("2019") + "/20190901_1042_org.png", 10, 10);
  const wxString picture = ImageDir("2019") + "/20190901_1042_org.png";
  struct Case {
    wxString target;
    bool handed;
  };
  const std::vector<Case> cases = {
      {"https://example.org/page?a=1&b=2", true},
      {"http://example.org/", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"mailto:someone@example.org", true},
      {"file://" + picture, true},
      {picture, true},
      {"kestrum/data/2019/img/20190901_1042_org.png", true},  // relative: handed on unchanged
      {"file:///no/such/file.png", false},
      {"kestrum/data/2019/img/missing.png", false},
      {ImageDir("2019"), false},  // a folder is no file to open
      {"/dev/null", false},        // nor is a device
      {"file:///dev/null", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/x", false},
      {"smb://host/share", false},
      {"", false},
  };
  for (const Case& c : cases) {
    RecordingBrowser browser;
    m_view->OnLinkClicked(wxHtmlLinkInfo(c.target));
    if (c.handed) {
      ASSERT_EQ(browser.targets.size(), 1u) << c.target;
      EXPECT_EQ(browser.targets[0], c.target);
    } else {
      EXPECT_TRUE(browser.targets.empty()) << c.target;
    }
  }
}

TEST_F(HtmlWindowTest, ClickedLinkOpensOutsideAndThePageStays) {
  RecordingBrowser browser;
  const wxString page =
      "<html><body><font size=+4><a href=\"https://example.org/?a=1&amp;b=2\">LINK LINK LINK LINK</a></font>"
      "<p>stays</p></body></html>";
  ASSERT_TRUE(m_view->SetPage(page));
  m_view->SetSize(m_frame->GetClientSize());
  m_frame->Raise();
  ASSERT_TRUE(WaitUntilDrawn(m_view, [] {}));
  const wxString before = m_view->ToText();

  // Aim at the middle of the first cell that carries the link.
  const wxHtmlCell* linked = FindLinkedCell(m_view->GetInternalRepresentation());
  ASSERT_TRUE(linked);
  const wxPoint spot = m_view->CalcScrolledPosition(
      linked->GetAbsPos() + wxPoint(linked->GetWidth() / 2, linked->GetHeight() / 2));
  // A press and release on the link, delivered as the display would deliver them.
  for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(spot);
    event.SetEventObject(m_view);
    event.SetId(m_view->GetId());
    event.m_leftDown = type == wxEVT_LEFT_DOWN;
    m_view->GetEventHandler()->ProcessEvent(event);
    PumpEvents();
  }
  ASSERT_EQ(browser.targets.size(), 1u);
  EXPECT_EQ(browser.targets[0], "https://example.org/?a=1&b=2");
  EXPECT_EQ(m_view->ToText(), before);
  EXPECT_TRUE(m_view->GetOpenedPage().empty());
}

TEST_F(HtmlWindowTest, ALinkNoProgramOpensIsToldInTheStatusBarWithoutABox) {
  WritePicture(ImageDir("2019") + "/20190901_1042_org.png", 10, 10);
  const wxString picture = ImageDir("2019") + "/20190901_1042_org.png";
  m_frame->CreateStatusBar();
  ASSERT_TRUE(m_view->SetPage("<html><body><p>stays</p></body></html>"));
  PumpEvents();
  const wxString before = m_view->ToText();
  RecordingBrowser browser(false);
  // Any box put up here is counted and dismissed at once.
  struct BoxCounter : wxModalDialogHook {
    int boxes = 0;
    int Enter(wxDialog*) override { return ++boxes, wxID_CANCEL; }
    void Exit(wxDialog*) override {}
  } counter;
  counter.Register();
  m_view->OnLinkClicked(wxHtmlLinkInfo(picture));
  PumpEvents();
  counter.Unregister();
  EXPECT_EQ(counter.boxes, 0);
  ASSERT_EQ(browser.targets.size(), 1u);
  const wxString status = m_frame->GetStatusBar()->GetStatusText(0);
  EXPECT_NE(status.find(picture), wxString::npos) << status;
  EXPECT_NE(status.find("could not be opened"), wxString::npos) << status;
  EXPECT_EQ(m_view->ToText(), before);
}

TEST_F(HtmlWindowTest, DiaryAndTokiPagesRenderWithoutMissingPictures) {
  WritePicture(ImageDir("2019") + "/20190901_1042_lin.png", 160, 120);
  RecordFields first;
  first.weather = "Sun_part_Cloud";
  first.theme = "Picnic";
  first.diary = "We walked to the lake _[v388]_ and had lunch." + BS() + "Back home _[v442]_ by six.";
  first.key = "walk" + VT();
  first.position = "L";
  first.image = "20190901_1042_lin.png";
  first.imageorg = "20190901_1042_org.png";
  first.hyperlink = "1" + BS() + "Lake" + BS() + "https://example.org/lake" + BS() + VT();
  RecordFields second;
  second.id = "1043";
  second.time = "2019/09/01 (Sun) 21:10:00";
  second.weather = "Bigrain";
  second.diary = "Storm at night _[v400]_";
  const wxArrayString records = Lines({Record(first), Record(second)});

  View view;
  // Weather, emoji, record picture, moon and the design's frame and separator pictures.
  const wxArrayString blossom = BuiltinDesign("Cherry blossom");
  ExpectAllPicturesShown(view.BuildDiaryPage(records, blossom), 8);
  ExpectAllPicturesShown(view.BuildTokiPage(records, blossom), 12);
  // The notebook design draws a background picture; opaque weather pictures.
  wxArrayString notebook = BuiltinDesign("Notebook");
  notebook.Insert("VIEW_WEATHER_TRANSPARENT=NO", 0);
  ExpectAllPicturesShown(view.BuildMultiTokiPage(records, notebook, "D"), 6);
  ExpectAllPicturesShown(view.BuildMultiDiaryPage(records, notebook), 5);
}

// Fills freed and fresh memory with a pattern while it lives, and stops at its end however the test
// leaves the scope, so no later test runs perturbed.
class MemoryPerturbed {
 public:
  MemoryPerturbed() { mallopt(M_PERTURB, 165); }
  ~MemoryPerturbed() { mallopt(M_PERTURB, 0); }
  MemoryPerturbed(const MemoryPerturbed&) = delete;
  MemoryPerturbed& operator=(const MemoryPerturbed&) = delete;
};

}  // namespace

// Hostile pictures on a page (every file of tests/fixtures/pictures but the sound one): the page
// builder reads only their headers, no decoder seeing them; the view and the print leave them out,
// with freed and fresh memory filled so that a decoder reading memory it never wrote goes astray;
// the view shows the broken-picture sign in the place of each, whether the header check refused it
// or the decoder failed on it. A sound GIF, which wxHTML would hand to wx's own GIF decoder past the
// image handlers, still shows at its size.
TEST_F(HtmlWindowTest, HostilePicturesOnAPageAreLeftOutAndASoundGifShows) {
  const wxString folder = wxString(TAVIMOR_TEST_FIXTURES) + "/pictures/";
  wxArrayString files;
  wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
  // A missing picture first: the place of a picture that does not open.
  wxString page = "<p>pictures</p><img src=\"" + folder + "missing.png\"><img src=\"" + folder + "sound-5x3.gif\">";
  size_t hostile = 0;
  {
    // Freed and fresh memory filled while the pictures decode: uninitialised reads show.
    const MemoryPerturbed perturbed;
    const View builder;
    const long requests = pictures::CountsSoFar().requests;
    for (const wxString& path : files) {
      const wxString name = wxFileName(path).GetFullName();
      if (name == "README.md" || name.StartsWith("sound-")) continue;
      wxString width;
      wxString height;
      builder.FitImageSize(path, "200", width, height);
      builder.GetImageHeight(path);
      page += "<img src=\"" + path + "\"><img src=\"file://" + path + "\">";
      ++hostile;
    }
    EXPECT_GE(hostile, 7u);
    EXPECT_EQ(pictures::CountsSoFar().requests, requests) << "the builder reads headers only";
    ASSERT_TRUE(m_view->SetPage(page));
    ASSERT_TRUE(WaitUntil([this] { return AllPicturesArrived(m_view); }, 30000));
    m_view->Refresh();
    m_view->Update();
    PumpEvents();
    PrintedHeight(page, 400);
  }
  const std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 2 * hostile + 2);
  EXPECT_EQ(cells[0]->GetState(), PictureCell::State::kBroken);
  EXPECT_EQ(cells[1]->GetState(), PictureCell::State::kShown);
  EXPECT_EQ(wxSize(cells[1]->GetWidth(), cells[1]->GetHeight()), wxSize(5, 3));
  for (size_t i = 2; i < cells.size(); ++i)
    EXPECT_EQ(cells[i]->GetState(), PictureCell::State::kBroken) << cells[i]->GetPath();
}

// A page of pictures of 100 MP each (grey PNGs of about 100 KB, as a scanner or a drawing program
// may write them) drawn at 300 pixels: the view holds each at the size it draws it, so that this
// process grows by a few MB for the page, not by gigabytes.
TEST_F(HtmlWindowTest, APageHoldsItsPicturesAtTheSizeItDrawsThem) {
  const ScratchFolder scratch("tavimor-large");
  wxString page = "<p>large</p>";
  for (int i = 0; i < 3; ++i) {
    const std::string path = scratch.Path() + "/grey" + std::to_string(i) + ".png";
    ASSERT_TRUE(WriteLargeGreyPng(path, 10000, 10000, static_cast<unsigned char>(100 + i)));
    page += "<img src=\"" + wxString::FromUTF8(path) + "\" width=300 height=300>";
  }
  const size_t resident = StatusBytes("VmRSS");
  RestartPeakBytes();
  ASSERT_TRUE(m_view->SetPage(page));
  ASSERT_TRUE(WaitUntil([this] { return AllPicturesArrived(m_view); }, 60000));
  m_view->Refresh();
  m_view->Update();
  PumpEvents();
  const std::vector<PictureCell*> cells = PictureCellsOf(m_view);
  ASSERT_EQ(cells.size(), 3u);
  for (const PictureCell* cell : cells) {
    EXPECT_EQ(wxSize(cell->GetWidth(), cell->GetHeight()), wxSize(300, 300));
    EXPECT_EQ(cell->GetPictureSize(), wxSize(300, 300)) << "decoded at the size of its box";
  }
  EXPECT_LT(StatusBytes("VmHWM"), resident + (24u << 20));
}

TEST_F(HtmlWindowTest, APageFileIsReadAsHtmlAndPullsInNothingFromTheNetwork) {
  LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Ok("GIF89a"); });
  const std::string picture = server.Url("/tracker.gif");
  for (const char* name : {"page.htm", "PAGE.HTML"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(m_program.WriteFile(name, "<html><body><b>News</b><img src=\"" + picture + "\"><img src=\"HTTPS://" +
                                              picture.substr(7) + "\"><img src=\" ftp://127.0.0.1/x.gif\"></body></html>"));
    ASSERT_TRUE(m_view->LoadFile(wxFileName(m_program.Abs(name))));
    PumpEvents();
    EXPECT_EQ(m_view->ToText(), "News") << "the page, not its source text";
  }
  EXPECT_TRUE(server.Requests().empty());
  for (const char* url : {"http://x", "HTTPS://x", " ftp://x"}) EXPECT_TRUE(HtmlWindow::IsNetworkLocation(url)) << url;
  for (const char* url : {"file:///tmp/x.png", "kestrum/img/x.png", "/tmp/http:x.png"})
    EXPECT_FALSE(HtmlWindow::IsNetworkLocation(url)) << url;
}

TEST(LineBreakChancesTest, WideTextGetsChancesWhereJapaneseMayBreak) {
  const struct {
    const char* page;
    const char* shown;
    const char* why;
  } cases[] = {
      {"日本語", "日<wbr>本<wbr>語", "between any two wide characters"},
      {"雨が降った。晴れ", "雨<wbr>が<wbr>降っ<wbr>た。<wbr>晴<wbr>れ",
       "never before a small kana or a full stop"},
      {"「雨」と", "「雨」<wbr>と", "never after an opening nor before a closing bracket"},
      {"ab日cd", "ab<wbr>日<wbr>cd", "between a wide character and a narrow one"},
      {"It rained, all day", "It rained, all day", "narrow text keeps its spaces as its only chances"},
      {"雨 の", "雨 の", "no chance beside a space"},
      {"立ち\n話を\n。", "立<wbr>ち<wbr>話<wbr>を。", "a line feed between wide characters is no space"},
      {"雨\nrain", "雨\nrain", "a line feed beside narrow text stays"},
      {"<img src=\"写真.jpg\" alt=\"日本\">雨<b>降</b>",
       "<img src=\"写真.jpg\" alt=\"日本\">雨<b><wbr>降</b>", "tags are left whole; text across a tag is one text"},
      {"雨&amp;雪", "雨<wbr>&amp;<wbr>雪", "an entity is never cut"},
      {"<a title=\"1>雨雪\" href=\"x\">晴</a>", "<a title=\"1>雨雪\" href=\"x\">晴</a>",
       "a \">\" inside a quoted attribute value ends no tag"},
      {"<img alt='a>日本'>雨", "<img alt='a>日本'>雨", "nor inside a value in single quotes"},
      {"<!-- 1>0 雨雪 -->晴", "<!-- 1>0 雨雪 -->晴", "a comment ends only at \"-->\""},
      {"<!-- a<b 雨 -->晴雪", "<!-- a<b 雨 -->晴<wbr>雪", "a \"<\" in a comment opens nothing"},
      {"雨<雪", "雨<wbr><雪", "a \"<\" that opens no tag is text, and no break follows it"},
  };
  for (const auto& c : cases) {
    // The chances written as <wbr>, to be read.
    wxString shown = HtmlWindow::WithLineBreakChances(wxString::FromUTF8(c.page));
    shown.Replace(wxString(HtmlWindow::kBreakChance), "<wbr>");
    EXPECT_EQ(shown, wxString::FromUTF8(c.shown)) << c.why;
  }
}

TEST_F(HtmlWindowTest, JapaneseTextWrapsAtTheEdgeOfANarrowView) {
  // One display line of 37 wide characters, wider than the view, with no space in it.
  const wxString line = wxString::FromUTF8("今日は朝から雨が降っていた。駅まで歩く途中で古い友人に会い、長い間立ち話を");
  m_frame->SetClientSize(220, 400);
  PumpEvents();
  m_view->SetPage("<html><body><table border=0 cellspacing=0 cellpadding=6><tr><td>" + line + "\n" + line +
                  "</td></tr></table></body></html>");
  ExpectPageWithin(m_view);
  const wxHtmlContainerCell* page = m_view->GetInternalRepresentation();
  EXPECT_GT(page->GetHeight(), 4 * m_view->GetCharHeight()) << "the lines wrap";
  // Every character is still there, and the line feed between the lines made no space.
  wxString text = m_view->ToText();
  text.Replace("\n", "");
  EXPECT_EQ(text, line + line);
}

namespace {

// A laid-out word: its text, where it stands on the page and its size.
struct PlacedWord {
  wxString text;
  wxRect box;
  bool operator==(const PlacedWord& other) const { return text == other.text && box == other.box; }
};

std::ostream& operator<<(std::ostream& out, const PlacedWord& word) {
  return out << word.text.utf8_str().data() << " at " << word.box.x << "," << word.box.y << " " << word.box.width
             << "x" << word.box.height;
}

void CollectPlacedWords(const wxHtmlCell* cell, const wxHtmlCell* page, std::vector<PlacedWord>& words) {
  for (; cell; cell = cell->GetNext()) {
    if (cell->GetFirstChild())
      CollectPlacedWords(cell->GetFirstChild(), page, words);
    else if (dynamic_cast<const wxHtmlWordCell*>(cell))
      words.push_back({cell->ConvertToText(nullptr), wxRect(cell->GetAbsPos(const_cast<wxHtmlCell*>(page)),
                                                            wxSize(cell->GetWidth(), cell->GetHeight()))});
  }
}

std::vector<PlacedWord> PlacedWords(const wxHtmlWindow* view) {
  std::vector<PlacedWord> words;
  CollectPlacedWords(view->GetInternalRepresentation(), view->GetInternalRepresentation(), words);
  return words;
}

}  // namespace

// The view's parser measures each word once for each font and remembers its size: a page laid out
// from the sizes remembered stands word for word where the toolkit's own parser, measuring every
// word, puts it, in each font the page uses (bold, italic, fixed, larger) and with the line breaks
// between wide characters; the second showing measures nothing anew.
TEST_F(HtmlWindowTest, RememberedWordSizesLayAPageOutAsTheToolkitMeasuresIt) {
  const wxString page = U8(
      "<html><body><p>It rained all day; 今日は朝から雨が降っていた。駅まで歩く途中で古い友人に会った。</p>"
      "<p><b>Bold 太字の言葉</b> plain <i>italic 斜体</i> <tt>fixed 固定幅</tt> <font size=5>Large 大きな字</font>"
      " <font size=1>small 小さな字</font> It rained all day.</p></body></html>");
  m_frame->SetClientSize(260, 600);
  auto* stock = new wxHtmlWindow(m_frame, wxID_ANY, wxDefaultPosition, m_view->GetSize());
  PumpEvents();
  ASSERT_EQ(stock->GetClientSize(), m_view->GetClientSize());
  // The toolkit's parser takes the same break chances as tags it knows.
  wxString tagged = HtmlWindow::WithLineBreakChances(page);
  tagged.Replace(wxString(HtmlWindow::kBreakChance), "<wbr>");
  stock->SetPage(tagged);
  const std::vector<PlacedWord> measured = PlacedWords(stock);
  ASSERT_GT(measured.size(), 40u);

  auto* parser = dynamic_cast<PageParser*>(m_view->GetParser());
  ASSERT_NE(parser, nullptr);
  m_view->SetPage(page);
  EXPECT_EQ(PlacedWords(m_view), measured) << "measured once";
  const size_t remembered = parser->RememberedWords();
  EXPECT_GT(remembered, 0u);
  m_view->SetPage(page);
  EXPECT_EQ(PlacedWords(m_view), measured) << "from the sizes remembered";
  EXPECT_EQ(parser->RememberedWords(), remembered) << "nothing measured anew";
  stock->Destroy();
}

// The line split cuts beside a picture at 44 columns, inside "sea" and between a letter and a
// Japanese character; the view shows each text as written: "sea" stays one word, no blank comes
// between the two characters, and the writer's own line break still breaks the line.
TEST_F(HtmlWindowTest, TheLineSplitAddsNothingThatTheViewShows) {
  WritePicture(ImageDir("2019") + "/20190901_1042_lin.png", 40, 30);
  RecordFields english;
  english.diary = "Walked along the beach in the morning. The sea was calm." + BS() + "We swam.";
  english.position = "L";
  english.image = "20190901_1042_lin.png";
  english.imageorg = "20190901_1042_org.png";
  RecordFields japanese = english;
  japanese.id = "1043";
  // 22 wide characters and a letter fill the first line; the next character is wide.
  japanese.diary = U8("今日は朝から雨が降っていたので駅まで歩いてＡ") + "A" + U8("の後で古い友人に会った。");
  ASSERT_EQ(U8("今日は朝から雨が降っていたので駅まで歩いてＡ").length(), 22u);
  const wxArrayString lines = Lines({"VIEW_MOON_AGE=NULL"});

  const wxString englishPage = View().BuildTokiPage(Lines({Record(english)}), lines);
  EXPECT_NE(englishPage.Find("The sea was calm.<br>We swam."), wxNOT_FOUND) << englishPage;
  ASSERT_TRUE(m_view->SetPage(englishPage));
  PumpEvents();
  std::vector<wxString> words;
  CollectWords(m_view->GetInternalRepresentation(), words);
  EXPECT_NE(std::find(words.begin(), words.end(), "sea "), words.end()) << Joined(words);
  EXPECT_NE(Joined(words).Find("Walked along the beach in the morning. The sea was calm."), wxNOT_FOUND)
      << Joined(words);
  EXPECT_NE(m_view->ToText().Find("calm.\nWe swam."), wxNOT_FOUND) << m_view->ToText();

  const wxString japanesePage = View().BuildTokiPage(Lines({Record(japanese)}), lines);
  EXPECT_NE(japanesePage.Find(japanese.diary), wxNOT_FOUND) << japanesePage;
  ASSERT_TRUE(m_view->SetPage(japanesePage));
  PumpEvents();
  words.clear();
  CollectWords(m_view->GetInternalRepresentation(), words);
  EXPECT_NE(Joined(words).Find(japanese.diary), wxNOT_FOUND) << Joined(words);
}

// A word that the last line beside a picture would cut is laid out whole below it, in every
// layout: each word the view lays out is a word of the text as written ("t" and "he" are none),
// and the words at the cut are there. Japanese text is still cut between two characters, and the
// view shows it as written.
TEST_F(HtmlWindowTest, AWordAtTheEndOfTheTextBesideAPictureIsLaidOutWhole) {
  WritePicture(ImageDir("2019") + "/20190901_1042_lin.png", 40, 30);
  wxString nine;
  for (int i = 0; i < 9; ++i) nine << "l" << BS();
  const struct {
    wxString text;  // the tenth line and the rest; the tenth line ends inside the first of `whole`
    std::vector<wxString> whole;
  } cases[] = {
      {"We talked about everything that happened in the garden.", {"the", "garden."}},
      {"He wrote some very uncharacteristically verbose sentences.", {"uncharacteristically", "verbose"}},
      {"In the morning we drank a cup of hot coffee wind and talked.", {"wind", "and"}},
  };
  const wxArrayString lines = Lines({"VIEW_MOON_AGE=NULL"});
  for (const auto& c : cases) {
    RecordFields f;
    f.diary = nine + c.text;
    f.position = "L";
    f.image = "20190901_1042_lin.png";
    f.imageorg = "20190901_1042_org.png";
    const wxString record = Record(f);
    wxArrayString storedWords = wxSplit(c.text, ' ', 0);
    storedWords.Add("l");
    View view;
    const struct {
      const char* layout;
      wxString body;
    } bodies[] = {
        {"diary", view.BuildDiaryBody(record)},
        {"multi diary", view.BuildMultiDiaryBody(record)},
        {"Toki", view.BuildTokiBody(record, lines)},
        {"multi Toki", view.BuildMultiTokiBody(record, lines, "L")},
    };
    for (const auto& b : bodies) {
      SCOPED_TRACE(wxString(b.layout) + ": " + c.text);
      // The diary bodies' time line is no text of the record.
      const wxString tables = b.body.Mid(b.body.Find("<table"));
      ASSERT_TRUE(m_view->SetPage("<html><body>" + tables + "</body></html>"));
      PumpEvents();
      const std::vector<wxString> words = LaidOutWords(m_view);
      for (const wxString& word : words)
        EXPECT_NE(storedWords.Index(word), wxNOT_FOUND) << "laid out: " << word << " in " << Joined(words);
      for (const wxString& word : c.whole) EXPECT_TRUE(HasWord(words, word)) << word << " in " << Joined(words);
    }
  }

  // Japanese: 23 wide characters fill the tenth line, and the cut stays after them.
  const wxString japanese = U8("今日は朝から雨が降っていたので駅まで歩いた。後で古い友人に会って話をした。");
  RecordFields f;
  f.diary = nine + japanese;
  f.position = "L";
  f.image = "20190901_1042_lin.png";
  const wxString body = View().BuildTokiBody(Record(f), lines);
  EXPECT_NE(body.Find(japanese.Left(23) + "</td></tr></table><table border=0 cellspacing=0 cellpadding=6><tr><td>" +
                      japanese.Mid(23)),
            wxNOT_FOUND)
      << body;
  ASSERT_TRUE(m_view->SetPage("<html><body>" + body + "</body></html>"));
  PumpEvents();
  wxString shown = m_view->ToText();
  shown.Replace("\n", "");
  EXPECT_NE(shown.Find(japanese), wxNOT_FOUND) << shown;
}

// Decoration frames in every layout: in a view narrower than their 550-pixel pictures the whole
// page fits the view (the pictures shrink, the text wraps at the view's edge); in a wider view a
// frame keeps to 550 pixels and its pictures fill it.
TEST_F(HtmlWindowTest, DecorationFramesFitTheViewUpToTheirPicturesWidth) {
  RecordFields f;
  for (int i = 0; i < 12; ++i) f.diary << "Walked along the beach in the morning and the sea was calm. ";
  f.theme = "Beach";
  const wxString record = Record(f);
  const wxArrayString lines = Lines({"VIEW_DECORATION=YES", "VIEW_SEPARATOR=HR", "VIEW_MOON_AGE=NULL",
                                     "VIEW_IMAGE_TOP=$(sys)/sakura_top.png", "VIEW_IMAGE_BUTTOM=$(sys)/sakura_bottom.png"});
  View view;
  const struct {
    const char* layout;
    wxString page;
  } pages[] = {
      {"diary", view.BuildDiaryPage(Lines({record}), lines)},
      {"multi diary", view.BuildMultiDiaryPage(Lines({record}), lines)},
      {"Toki", view.BuildTokiPage(Lines({record, record}), lines)},
      {"multi Toki", view.BuildMultiTokiPage(Lines({record}), lines, "D")},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.layout);
    m_frame->SetClientSize(292, 600);
    PumpEvents();
    ASSERT_TRUE(m_view->SetPage(p.page));
    PumpEvents();
    ExpectPageWithin(m_view);

    m_frame->SetClientSize(900, 600);
    PumpEvents();
    const wxHtmlContainerCell* page = m_view->GetInternalRepresentation();
    const int margin = m_view->GetInternalRepresentation()->GetFirstChild()->GetPosX();
    EXPECT_LE(RightmostEdge(page, page), margin + 550);
    EXPECT_GE(RightmostEdge(page, page), margin + 540) << "the pictures fill the frame";
  }
}

// Every picture a design puts on a page fits the view as the frame's do, whatever its own width:
// in a view narrower than a picture the picture shrinks and the text wraps within the view; in a
// wider view a separator keeps its own width (it is not stretched) and no frame grows past 550
// pixels. Pictures of the diary's own design, framed and not, in every layout.
TEST_F(HtmlWindowTest, EveryPictureOfADesignFitsTheView) {
  const wxString own = DiaryDir() + "/design/";
  WritePicture(own + "wide_top.png", 1200, 30);
  WritePicture(own + "narrow_bottom.png", 300, 20);
  WritePicture(own + "wide_line.png", 900, 10);
  WritePicture(own + "short_line.png", 120, 10);
  RecordFields f;
  for (int i = 0; i < 8; ++i) f.diary << "Walked along the beach in the morning and the sea was calm. ";
  f.theme = "Beach";
  const wxString record = Record(f);
  const struct {
    const char* what;
    const char* decoration;
    const char* separator;
    int separatorWidth;
  } designs[] = {
      {"framed, a separator wider than any view", "YES", "wide_line.png", 900},
      {"framed, a short separator", "YES", "short_line.png", 120},
      {"no frame, a separator wider than any view", "NO", "wide_line.png", 900},
  };
  for (const auto& d : designs) {
    const wxArrayString lines =
        Lines({"VIEW_DECORATION=" + wxString(d.decoration), "VIEW_SEPARATOR=IMG", "VIEW_MOON_AGE=NULL",
               "VIEW_IMAGE_SEPARATOR=$(user)/design/" + wxString(d.separator), "VIEW_IMAGE_TOP=$(user)/design/wide_top.png",
               "VIEW_IMAGE_BUTTOM=$(user)/design/narrow_bottom.png"});
    View view;
    const struct {
      const char* layout;
      wxString page;
      int separators;  // between the two records, or after each
    } pages[] = {
        {"diary", view.BuildDiaryPage(Lines({record, record}), lines), 1},
        {"multi diary", view.BuildMultiDiaryPage(Lines({record, record}), lines), 1},
        {"Toki", view.BuildTokiPage(Lines({record, record}), lines), 2},
        {"multi Toki", view.BuildMultiTokiPage(Lines({record, record}), lines, "D"), 2},
    };
    for (const auto& p : pages) {
      SCOPED_TRACE(wxString(d.what) + ", " + p.layout);
      m_frame->SetClientSize(292, 600);
      PumpEvents();
      ASSERT_TRUE(m_view->SetPage(p.page));
      PumpEvents();
      ExpectPageWithin(m_view);

      m_frame->SetClientSize(1100, 600);
      PumpEvents();
      const wxHtmlContainerCell* page = m_view->GetInternalRepresentation();
      const int margin = page->GetFirstChild()->GetPosX();
      std::vector<const wxHtmlCell*> pictures;
      CollectPictureCells(page, pictures);
      // A separator keeps its own width where the view has room, and its proportions.
      const int width = std::min(d.separatorWidth, std::string(d.decoration) == "YES" ? 550 : 1100);
      const int height = 10 * width / d.separatorWidth;
      int separators = 0;
      for (const wxHtmlCell* picture : pictures)
        if (picture->GetWidth() == width && std::abs(picture->GetHeight() - height) <= 1) ++separators;
      EXPECT_EQ(separators, p.separators);
      if (std::string(d.decoration) == "YES") {
        EXPECT_LE(RightmostEdge(page, page), margin + 550);
      }
    }
  }
}

// A record's own picture in a page printed as wide as a sheet: the print knows the width limit as
// the view does, so the picture keeps its own width (and height) instead of filling the width its
// cell is given. Beside the text and above it, the page's height is the text's and the picture's.
TEST_F(HtmlWindowTest, APrintedRecordPictureKeepsItsOwnWidth) {
  WritePicture(ImageDir("2019") + "/20190901_1042_lin.png", 40, 30);
  const View view;
  for (const char* position : {"L", "C"}) {
    SCOPED_TRACE(position);
    RecordFields f;
    f.diary = "x";
    f.position = position;
    f.image = "20190901_1042_lin.png";
    const wxString page = "<html><body>" + view.BuildTokiBody(Record(f), Lines({"VIEW_MOON_AGE=NULL"})) + "</body></html>";
    // Stretched to its cell (at least 400 pixels wide), the picture alone would be 300 high.
    EXPECT_LT(PrintedHeight(page, 1000), 150);
  }
}
