// Times a page of 20 pictures in the HTML view, window and all: a run by hand under a display
// (Xvfb), not part of the tests. The same page twice, side by side in one run: with small
// pictures (300 x 300 PNGs) and with huge ones (10000 x 10000 grey PNGs of about 100 KB, as an
// import with the picture-size limit off or a scanner leaves them). Each is timed from the page
// handed to the view until its text and the pictures' boxes are laid out and painted; the pictures
// are then decoded away from the window, which keeps answering. Then the roads a user takes while a
// page decodes (a window opened, the memo's picture, a revisit after a resize, a print preview, an
// import of huge pictures), each reporting the longest time the window's thread did not answer.
//
//   xvfb-run -a build/bench/tavimor-picturebench [--bench_root=DIR] [Google Benchmark flags]

#include "bench/WindowBench.h"
#include "bench/WindowProbe.h"
#include "engine/Pictures.h"
#include "exchange/KestrumInport.h"
#include "memo/TavimorMemo.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"
#include "render/View.h"
#include "tests/support/CommonDialogs.h"
#include "tests/support/LargePictures.h"
#include "tests/support/ProcessSizes.h"
#include "viewers/PagePrinter.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/print.h>
#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_years = 1;
std::string g_root = "/tmp/tavimor-bench";
diarygen::Manifest g_manifest;
wxFrame* g_mainFrame = nullptr;

const int kPictures = 20;
// How long the event loop is watched after the page is painted, while its pictures decode.
const int kWatchedMilliseconds = 2000;

// The 20 pictures of one kind in <root>/pictures-<kind>, written once.
std::vector<std::string> Pictures(bool huge) {
  const std::string folder = g_root + (huge ? "/pictures-huge" : "/pictures-small");
  mkdir(folder.c_str(), 0777);
  std::vector<std::string> paths;
  for (int i = 0; i < kPictures; ++i) {
    const std::string path = folder + "/p" + std::to_string(i) + ".png";
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
      if (huge) {
        WriteLargeGreyPng(path, 10000, 10000, static_cast<unsigned char>(60 + 8 * i));
      } else {
        wxImage small(300, 300);
        small.SetRGB(wxRect(0, 0, 300, 300), static_cast<unsigned char>(60 + 8 * i), 120, 40);
        small.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
      }
    }
    paths.push_back(path);
  }
  return paths;
}

// A page as a Toki pane shows records with pictures: each record's text beside its picture, the
// picture's tag written by the page builder from its header.
wxString PageOf(const std::vector<std::string>& pictures) {
  wxString page = "<html><body>";
  for (size_t i = 0; i < pictures.size(); ++i) {
    page << "<table width=\"100%\" border=0 cellspacing=0 cellpadding=6><tr><td width=\"40%\">"
         << FittedPicture(wxString::FromUTF8(pictures[i])) << "</td><td>Record " << i
         << ": we walked along the beach in the morning and the sea was calm.</td></tr></table><hr>";
  }
  page << "</body></html>";
  return page;
}

// Every picture's file touched, so that each run finds none of them decoded or measured before.
void Touch(const std::vector<std::string>& pictures) {
  for (const std::string& path : pictures) utime(path.c_str(), nullptr);
}

// Calls `look` with every picture cell of the view's page, in page order.
void ForEachPictureCell(const HtmlWindow* view, const std::function<void(const PictureCell&)>& look) {
  std::function<void(const wxHtmlCell*)> walk = [&](const wxHtmlCell* cell) {
    for (; cell; cell = cell->GetNext()) {
      if (const auto* picture = dynamic_cast<const PictureCell*>(cell)) look(*picture);
      walk(cell->GetFirstChild());
    }
  };
  walk(view->GetInternalRepresentation());
}

// The picture cells of a view: shown, and in all.
void CountPictures(const HtmlWindow* view, int& shown, int& all) {
  shown = all = 0;
  ForEachPictureCell(view, [&](const PictureCell& picture) {
    ++all;
    if (picture.GetState() == PictureCell::State::kShown) ++shown;
  });
}

// True once no picture of the view waits for its decoding.
bool AllPicturesSettled(const HtmlWindow* view) {
  bool waiting = false;
  ForEachPictureCell(view, [&](const PictureCell& picture) {
    waiting = waiting || picture.GetState() == PictureCell::State::kWaiting;
  });
  return !waiting;
}

// The page handed to a view and painted (timed): its text and the pictures' boxes laid out. Then,
// untimed, the event loop is watched for kWatchedMilliseconds with a timer of 10 ms while the
// pictures decode: "longest_gap_ms" is the longest the window did not answer, "arrived" how many
// pictures were drawn into their boxes meanwhile.
void BM_PageOf20Pictures(benchmark::State& state, bool huge) {
  auto* frame = new wxFrame(g_mainFrame, wxID_ANY, "page", wxDefaultPosition, wxSize(900, 800));
  auto* view = new HtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "ID_HTMLWINDOW1");
  frame->Show();
  wxTheApp->Yield(true);
  const std::vector<std::string> pictures = Pictures(huge);
  long longestGap = 0;
  double arrived = 0;
  wxStopWatch clock;
  for (auto _ : state) {
    state.PauseTiming();
    view->SetPage("<p>another date</p>");
    Touch(pictures);
    state.ResumeTiming();
    view->SetPage(PageOf(pictures));  // the builder reads each picture's header
    view->Refresh();
    view->Update();
    state.PauseTiming();
    clock.Start();
    long lastTick = 0;
    wxTimer ticks;
    ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      const long now = clock.Time();
      longestGap = std::max(longestGap, now - lastTick);
      lastTick = now;
    });
    ticks.Start(10);
    RunEventLoopFor(kWatchedMilliseconds);
    ticks.Stop();
    longestGap = std::max(longestGap, clock.Time() - lastTick);
    int shown = 0;
    int boxes = 0;
    ForEachPictureCell(view, [&](const PictureCell& picture) {
      if (picture.GetWidth() > 0 && picture.GetHeight() > 0) ++boxes;
      if (picture.GetState() == PictureCell::State::kShown) ++shown;
    });
    if (boxes != kPictures) state.SkipWithError("a picture's box was not laid out");
    arrived += shown;
    state.ResumeTiming();
  }
  state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
  state.counters["arrived"] = arrived / static_cast<double>(state.iterations());
  view->SetPage("<p>done</p>");
  frame->Destroy();
  wxTheApp->Yield(true);
}

// ---- The window roads: what the user does while a page decodes, the window's thread watched by
// a probe (bench/WindowProbe.h) from the user's command until the road has settled.

// How long the event loop is watched after a road's command: a window that hands its work away
// has long answered by then; one that waits shows its wait.
const int kSettleMilliseconds = 3000;
// How long a road may wait in all before it is cut short (a print's wait for its pictures is
// cancelled then, as a user would).
const int kMostRoadMilliseconds = 60000;

// A page window as a viewer shows a day: 20 records, each beside its picture. With `fresh`, every
// picture's file is touched first, so that none is held and the view's thread keeps the decoder
// busy for many seconds (the huge pictures take a second or more each).
struct PageWindow {
  wxFrame* frame = nullptr;
  HtmlWindow* view = nullptr;
  wxString html;

  PageWindow(const std::vector<std::string>& pictures, bool fresh, const wxSize& size = wxSize(900, 800)) {
    if (fresh) Touch(pictures);
    frame = new wxFrame(g_mainFrame, wxID_ANY, "page", wxDefaultPosition, size);
    view = new HtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "ID_HTMLWINDOW1");
    frame->Show();
    html = PageOf(pictures);
    view->SetPage(html);
    view->Update();
    // The view's thread is under way with its first picture.
    RunEventLoopFor(300);
  }
  ~PageWindow() {
    view->SetPage("<p>done</p>");
    frame->Destroy();
    wxTheApp->Yield(true);
  }
};

// One 100 MP grey PNG of its own for the roads that pick a picture, written once.
std::string PickedPicture() {
  const std::string path = g_root + "/picked-huge.png";
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) WriteLargeGreyPng(path, 10000, 10000, 90);
  utime(path.c_str(), nullptr);
  return path;
}

// Every road reports the longest time the window's thread did not answer (`longest_gap_ms`, the
// goal is 100 ms at most); the wall time of a round is the road's whole watch, not its speed.
void Report(benchmark::State& state, long longestGap) {
  state.counters["longest_gap_ms"] = benchmark::Counter(static_cast<double>(longestGap), benchmark::Counter::kAvgIterations);
}

// A road taken while a page decodes its day: `before` sets it up unwatched, then the window's
// thread is watched from `command` until the road has settled (`done`, when given, first holds);
// `after` tidies up. The longest gap.
long WatchWhilePageDecodes(const std::function<void()>& before, const std::function<void()>& command,
                           const std::function<void()>& after, const std::function<bool()>& done = {}) {
  const PageWindow page(Pictures(true), true);
  before();
  WindowProbe probe;
  command();
  if (done) RunEventLoopFor(3 * kMostRoadMilliseconds, done);
  RunEventLoopFor(kSettleMilliseconds);
  const long gap = probe.Stop();
  after();
  wxTheApp->Yield(true);
  return gap;
}

// The memo window's "Open image" of the picture at `path`, answered in its file dialog.
void OpenImage(P_TavimorMemo* memo, const std::string& path) {
  wxCommandEvent open(wxEVT_MENU, static_cast<int>(P_TavimorMemo::ID_TOOL_OPEN_IMAGE));
  open.SetEventObject(memo);
  wxTEST_DIALOG(memo->GetEventHandler()->ProcessEvent(open), ExpectFile(wxString::FromUTF8(path)));
}

// True once the memo window shows its picked picture and has staged it.
bool PickShown(const P_TavimorMemo* memo) { return wxFileExists(memo->m_stagedImageBase + "_org.png"); }

// The memo window's "Open image" of a 100 MP PNG (answered in its file dialog) while a page
// decodes its day: the longest gap, and `shown_ms` the time from the pick until the photo field
// shows the picture. Beside it, untimed, the same pick with no page decoding (`own_ms`, the
// picture's own decoding and staging) and one of the page's pictures decoded alone
// (`page_picture_ms`): the goal is `shown_ms` no more than their sum.
void BM_MemoPictureWhilePageDecodes(benchmark::State& state) {
  long gaps = 0;
  double shown = 0;
  double own = 0;
  double pagePicture = 0;
  for (auto _ : state) {
    {
      auto* alone = new P_TavimorMemo(g_mainFrame);
      alone->Show();
      RunEventLoopFor(300);
      const std::string picked = PickedPicture();
      wxStopWatch clock;
      OpenImage(alone, picked);
      RunEventLoopFor(3 * kMostRoadMilliseconds, [alone] { return PickShown(alone); });
      own += clock.Time();
      alone->Destroy();
      wxTheApp->Yield(true);
    }
    {
      const std::vector<std::string> huge = Pictures(true);
      Touch({huge.front()});
      wxStopWatch clock;
      wxImage decoded;
      pictures::LoadShownPicture(wxString::FromUTF8(huge.front()), 300, decoded);
      pagePicture += clock.Time();
    }
    const std::string picked = PickedPicture();
    P_TavimorMemo* memo = nullptr;
    wxStopWatch clock;
    long shownAt = -1;
    gaps += WatchWhilePageDecodes(
        [&memo] {
          memo = new P_TavimorMemo(g_mainFrame);
          memo->Show();
          RunEventLoopFor(300);
        },
        [&memo, &picked, &clock] {
          clock.Start();
          OpenImage(memo, picked);
        },
        [&memo] { memo->Destroy(); },
        [&memo, &clock, &shownAt] {
          if (shownAt < 0 && PickShown(memo)) shownAt = clock.Time();
          return shownAt >= 0;
        });
    if (shownAt < 0) state.SkipWithError("the picked picture was not shown");
    shown += shownAt;
  }
  Report(state, gaps);
  state.counters["shown_ms"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
  state.counters["own_ms"] = benchmark::Counter(own, benchmark::Counter::kAvgIterations);
  state.counters["page_picture_ms"] = benchmark::Counter(pagePicture, benchmark::Counter::kAvgIterations);
}

// A memo window opened (its tool bar's pictures and all) while a page decodes its day.
void BM_WindowOpenedWhilePageDecodes(benchmark::State& state) {
  long gaps = 0;
  for (auto _ : state) {
    P_TavimorMemo* memo = nullptr;
    gaps += WatchWhilePageDecodes([] {},
                                  [&memo] {
                                    memo = new P_TavimorMemo(g_mainFrame);
                                    memo->Show();
                                  },
                                  [&memo] { memo->Destroy(); });
  }
  Report(state, gaps);
}

// A page whose 8 huge pictures have all arrived (or failed), its window then narrowed by 20 pixels
// (as a user drags its edge), and the same page shown again. `redecoded` counts the pictures not
// shown at once after the resize (each a decoding of a 100 MP picture again).
void BM_RevisitAfterResize(benchmark::State& state) {
  std::vector<std::string> huge = Pictures(true);
  huge.resize(8);
  long gaps = 0;
  double redecoded = 0;
  for (auto _ : state) {
    const PageWindow page(huge, true);
    RunEventLoopFor(3 * kMostRoadMilliseconds, [&page] { return AllPicturesSettled(page.view); });
    WindowProbe probe;
    page.frame->SetSize(page.frame->GetSize() - wxSize(20, 0));
    page.view->SetPage(page.html);
    int shown = 0;
    int all = 0;
    CountPictures(page.view, shown, all);
    redecoded += all - shown;
    RunEventLoopFor(kSettleMilliseconds);
    gaps += probe.Stop();
  }
  Report(state, gaps);
  state.counters["redecoded"] = benchmark::Counter(redecoded, benchmark::Counter::kAvgIterations);
}

// The viewers' print preview (their print seam, viewers/PagePrinter.h) of the page while the page
// decodes its day: the wait for the print's pictures under its progress dialog, then the preview
// window. A wait longer than the road's limit is cancelled in its dialog; `cancelled` counts those.
void BM_PreviewWhilePageDecodes(benchmark::State& state) {
  const std::vector<std::string> huge = Pictures(true);
  long gaps = 0;
  double cancelled = 0;
  for (auto _ : state) {
    const PageWindow page(huge, true);
    wxStopWatch clock;
    wxTimer cut;
    cut.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (clock.Time() < kMostRoadMilliseconds) return;
      for (wxWindow* window : wxTopLevelWindows)
        if (auto* progress = dynamic_cast<wxGenericProgressDialog*>(window)) {
          progress->Close();
          ++cancelled;
        }
    });
    cut.Start(200);
    WindowProbe probe;
    std::unique_ptr<PagePrinter> printer = MakePagePrinter("tavimor-picturebench", page.frame);
    printer->PreviewPage(page.html, wxGetCwd() + "/");
    RunEventLoopFor(kSettleMilliseconds);
    gaps += probe.Stop();
    cut.Stop();
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* preview = dynamic_cast<wxPreviewFrame*>(window)) preview->Destroy();
    wxTheApp->Yield(true);
  }
  Report(state, gaps);
  state.counters["cancelled"] = benchmark::Counter(cancelled, benchmark::Counter::kAvgIterations);
}

// What the process holds, in MiB.
double HeldMiB() { return static_cast<double>(StatusBytes("VmRSS")) / (1024.0 * 1024.0); }

// A day of 20 pictures of 100 MP shown until all have arrived, then its print preview (the
// viewers' road: the print's pictures decoded and made into bitmaps), then both closed. What the
// process holds before (`before_mib`), with both open (`open_mib`), and once both have closed and
// the windows' thread has settled (`closed_mib`); `held_mib` the pictures the pictures' home keeps
// for later showings (bounded, on purpose).
void BM_MemoryAfterPageAndPreviewClose(benchmark::State& state) {
  const std::vector<std::string> huge = Pictures(true);
  double before = 0;
  double open = 0;
  double closed = 0;
  double held = 0;
  for (auto _ : state) {
    RunEventLoopFor(kSettleMilliseconds);
    before += HeldMiB();
    {
      const PageWindow page(huge, true);
      RunEventLoopFor(3 * kMostRoadMilliseconds, [&page] { return AllPicturesSettled(page.view); });
      std::unique_ptr<PagePrinter> printer = MakePagePrinter("tavimor-picturebench", page.frame);
      printer->PreviewPage(page.html, wxGetCwd() + "/");
      RunEventLoopFor(kSettleMilliseconds);
      open += HeldMiB();
      for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window)) preview->Close(true);
      wxTheApp->Yield(true);
    }
    RunEventLoopFor(kSettleMilliseconds);
    closed += HeldMiB();
    held += static_cast<double>(pictures::Memory().HeldBytes()) / (1024.0 * 1024.0);
  }
  for (const auto& [name, value] : {std::make_pair("before_mib", before), std::make_pair("open_mib", open),
                                    std::make_pair("closed_mib", closed), std::make_pair("held_mib", held)})
    state.counters[name] = benchmark::Counter(value, benchmark::Counter::kAvgIterations);
}

// The import dialog's "Import" of five records, each with a picture of 100 MP (10000 x 10000 grey
// PNGs), with "Import images with the text" and the image settings changed to a size of 200, into
// a diary of its own (made afresh each round beside the others, which stay as they are).
void BM_ImportOfHugePictures(benchmark::State& state) {
  const std::string pictures = g_root + "/import-pictures";
  mkdir(pictures.c_str(), 0777);
  std::string input;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "import-" + std::to_string(i) + ".png";
    struct stat status {};
    if (stat((pictures + "/" + name).c_str(), &status) != 0)
      WriteLargeGreyPng(pictures + "/" + name, 10000, 10000, static_cast<unsigned char>(70 + 20 * i));
    input += "2019/09/1" + std::to_string(i) + "\n晴れ\nA day by the sea, number " + std::to_string(i) + ".\n" + name + "\n\n";
  }
  const wxString working = wxGetCwd();
  long gaps = 0;
  double stored = 0;
  double picturesStored = 0;
  for (auto _ : state) {
    std::error_code ignored;
    std::filesystem::remove_all(g_root + "/import-diary", ignored);
    diarygen::Manifest manifest;
    if (!PrepareWindowBenchDiary(g_root + "/import-diary", 1, manifest)) {
      state.SkipWithError("the import's diary could not be made");
      break;
    }
    const std::string inputPath = g_root + "/import-input.txt";
    std::ofstream(inputPath) << input;
    auto* dialog = new KestrumInport(g_mainFrame);
    dialog->Show();
    if (auto* format = dynamic_cast<wxComboBox*>(wxWindow::FindWindowByName("ID_COMBOBOX1", dialog))) {
      format->SetStringSelection("Simple-3");
      Command(dialog, "ID_COMBOBOX1", wxEVT_COMBOBOX, format->GetSelection());
    }
    if (auto* images = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName("ID_CHECKBOX1", dialog))) {
      images->SetValue(true);
      Command(dialog, "ID_CHECKBOX1", wxEVT_CHECKBOX, 1);
    }
    dialog->LoadInputFile(wxString::FromUTF8(inputPath));
    // The pictures' folder as the user types it, after the file's own proposal.
    if (auto* folder = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL4", dialog)))
      folder->SetValue(wxString::FromUTF8(pictures));
    RunEventLoopFor(300);
    {
      const AnswerEveryDialog answers;
      WindowProbe probe;
      Command(dialog, "ID_BUTTON1", wxEVT_BUTTON);
      // A road that runs away from the window's thread ends when its dialog has gone.
      RunEventLoopFor(kMostRoadMilliseconds, [dialog] { return !dialog->IsShown(); });
      RunEventLoopFor(kSettleMilliseconds);
      gaps += probe.Stop();
    }
    stored += dialog->m_imported ? 1 : 0;
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(g_root + "/import-diary/years1/kestrum/data/2019/img", none))
      if (entry.path().extension() == ".png") ++picturesStored;
    if (wxTopLevelWindows.Find(dialog)) dialog->Destroy();
    wxTheApp->Yield(true);
    wxSetWorkingDirectory(working);
  }
  Report(state, gaps);
  state.counters["imported"] = benchmark::Counter(stored, benchmark::Counter::kAvgIterations);
  state.counters["picture_files"] = benchmark::Counter(picturesStored, benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int failed =
          StartWindowBench(argc, argv, "tavimor-picturebench", g_years, g_root, g_manifest, g_mainFrame))
    return failed;
  pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM);
  // Each iteration watches the window for two seconds untimed: a fixed count keeps the run short.
  benchmark::RegisterBenchmark("PageOf20Pictures_small", BM_PageOf20Pictures, false)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(8);
  benchmark::RegisterBenchmark("PageOf20Pictures_huge", BM_PageOf20Pictures, true)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(8);
  // The window roads: one round each (a round watches for seconds, the page's decoding for longer).
  for (const auto& road : {std::make_pair("WindowOpenedWhilePageDecodes", BM_WindowOpenedWhilePageDecodes),
                           std::make_pair("MemoPictureWhilePageDecodes", BM_MemoPictureWhilePageDecodes),
                           std::make_pair("RevisitAfterResize", BM_RevisitAfterResize),
                           std::make_pair("PreviewWhilePageDecodes", BM_PreviewWhilePageDecodes),
                           std::make_pair("ImportOfHugePictures", BM_ImportOfHugePictures),
                           std::make_pair("MemoryAfterPageAndPreviewClose", BM_MemoryAfterPageAndPreviewClose)})
    benchmark::RegisterBenchmark(road.first, road.second)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
