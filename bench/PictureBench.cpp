// Times a page of 20 pictures in the HTML view, window and all: a run by hand under a display
// (Xvfb), not part of the tests. The same page twice, side by side in one run: with small
// pictures (300 x 300 PNGs) and with huge ones (10000 x 10000 grey PNGs of about 100 KB, as an
// import with the picture-size limit off or a scanner leaves them). Each is timed from the page
// handed to the view until its text and the pictures' boxes are laid out and painted; the pictures
// are then decoded away from the window, which keeps answering.
//
//   xvfb-run -a build/bench/tavimor-picturebench [--bench_root=DIR] [Google Benchmark flags]

#include "bench/WindowBench.h"
#include "engine/Pictures.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"
#include "render/View.h"
#include "tests/support/LargePictures.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <functional>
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
    while (clock.Time() < kWatchedMilliseconds) {
      wxTheApp->Yield(true);
      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(5);
    }
    ticks.Stop();
    longestGap = std::max(longestGap, clock.Time() - lastTick);
    int shown = 0;
    int boxes = 0;
    std::function<void(const wxHtmlCell*)> walk = [&](const wxHtmlCell* cell) {
      for (; cell; cell = cell->GetNext()) {
        if (const auto* picture = dynamic_cast<const PictureCell*>(cell)) {
          if (picture->GetWidth() > 0 && picture->GetHeight() > 0) ++boxes;
          if (picture->GetState() == PictureCell::State::kShown) ++shown;
        }
        walk(cell->GetFirstChild());
      }
    };
    walk(view->GetInternalRepresentation());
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
