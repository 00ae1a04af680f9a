// Times the Toki viewer on a generated diary, window and all: a run by hand under a display (Xvfb),
// not part of the tests. The viewer is built as the main frame's "Toki" command builds it; its
// commands are given as a user's clicks give them.
//
//   xvfb-run -a build/bench/tavimor-viewerbench [--years=30] [--bench_root=DIR] [Google Benchmark flags]
//
// The diary is the benchmark's generated one (seed 20261214), reused from the engine benchmark's
// folder when it is already there.

#include "bench/WindowBench.h"
#include "bench/WindowProbe.h"
#include "render/HtmlWindow.h"
#include "render/ShownPictures.h"
#include "tests/support/PrintToFile.h"
#include "tests/support/ProcessSizes.h"
#include "viewers/P_ViewToki.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

int g_years = 30;
std::string g_root = "/tmp/tavimor-bench";
diarygen::Manifest g_manifest;
wxFrame* g_mainFrame = nullptr;

constexpr double kMiB = 1024.0 * 1024.0;

// A Toki viewer as the main frame opens it, shown at its stored size, its first page painted.
P_ViewToki* OpenViewer() {
  auto* viewer = new P_ViewToki(g_mainFrame);
  viewer->Show();
  RunEventLoopFor(20000, [viewer] { return viewer->IsShownOnScreen() && !viewer->Opening(); });
  RunEventLoopFor(300);
  return viewer;
}

void CloseViewer(P_ViewToki* viewer) {
  viewer->Destroy();
  RunEventLoopFor(200);
}

// A move command as a click on its tool gives it: queued to the viewer, as the toolkit queues a
// click, and handled when the viewer's thread next runs its events.
void QueueTool(P_ViewToki* viewer, long toolId) {
  auto* click = new wxCommandEvent(wxEVT_TOOL, static_cast<int>(toolId));
  click->SetEventObject(viewer->m_toolBar);
  wxQueueEvent(viewer, click);
}

// Watches pane 1's paints: `Shows` is true once a paint drew the page whose first record is the
// record asked for.
class PaneWatch {
 public:
  explicit PaneWatch(P_ViewToki* viewer) : m_viewer(viewer) {
    viewer->m_pane1->Bind(wxEVT_PAINT, &PaneWatch::OnPaint, this);
  }
  ~PaneWatch() { m_viewer->m_pane1->Unbind(wxEVT_PAINT, &PaneWatch::OnPaint, this); }

  void Expect(const wxString& firstRecord) {
    m_expected = firstRecord;
    m_shown = false;
  }
  bool Shows() const { return m_shown; }
  int PagesPainted() const { return m_pages; }

 private:
  void OnPaint(wxPaintEvent& event) {
    event.Skip();
    // The records are the page asked for; the page is shown once it is laid out.
    if (m_viewer->PagesWaiting() || m_viewer->m_pane1Records.empty()) return;
    const wxString& first = m_viewer->m_pane1Records[0];
    if (first != m_lastPainted) ++m_pages;
    m_lastPainted = first;
    if (first == m_expected) m_shown = true;
  }

  P_ViewToki* m_viewer;
  wxString m_expected;
  wxString m_lastPainted;
  bool m_shown = false;
  int m_pages = 0;
};

// The first record of pane 1 after a page move forward from `start` (the viewer in one screen).
wxString FirstAfterNextPage(P_ViewToki* viewer, int start) {
  TokiPanes panes = viewer->m_panes;
  panes.start1 = start;
  const int n = static_cast<int>(viewer->CurrentSet().size());
  panes.Move(TokiMove::NextPage, false, n, n);
  return viewer->CurrentSet()[panes.start1];
}

// "Go to one page" clicked once: from the click until pane 1 has painted the next page. The viewer
// starts at its first page and pages forward through the diary (back to the first page, untimed,
// at its end). `longest_gap_ms` is the longest the window's thread did not answer meanwhile.
void BM_TokiMove(benchmark::State& state) {
  P_ViewToki* viewer = OpenViewer();
  QueueTool(viewer, P_ViewToki::ID_TOOL_FIRST_PAGE);
  RunEventLoopFor(2000, [viewer] { return viewer->m_panes.start1 == 0; });
  RunEventLoopFor(300);
  auto watched = std::make_unique<PaneWatch>(viewer);
  PaneWatch& watch = *watched;
  long gaps = 0;
  int failed = 0;
  for (auto _ : state) {
    const int n = static_cast<int>(viewer->CurrentSet().size());
    if (viewer->m_panes.start1 + viewer->m_panes.step >= n) {
      QueueTool(viewer, P_ViewToki::ID_TOOL_FIRST_PAGE);
      RunEventLoopFor(2000, [viewer] { return viewer->m_panes.start1 == 0; });
    }
    watch.Expect(FirstAfterNextPage(viewer, viewer->m_panes.start1));
    WindowProbe probe;
    wxStopWatch clock;
    QueueTool(viewer, P_ViewToki::ID_TOOL_NEXT_PAGE);
    RunEventLoopFor(10000, [&watch] { return watch.Shows(); });
    state.SetIterationTime(clock.TimeInMicro().ToDouble() / 1e6);
    gaps = std::max(gaps, probe.Stop());
    if (!watch.Shows()) ++failed;
  }
  state.counters["longest_gap_ms"] = static_cast<double>(gaps);
  state.counters["records"] = static_cast<double>(viewer->CurrentSet().size());
  if (failed) state.SkipWithError("a move's page was not shown within 10 s");
  watched.reset();
  CloseViewer(viewer);
}

// Clicks on "Go to one page" faster than a page may be built: `clicks` of them, one every
// `interval` ms, from the first page. `last_shown_ms` is the time from the last click until pane 1
// has painted the page it asked for, `longest_gap_ms` the longest the window's thread did not
// answer from the first click until then, `pages_painted` the pages pane 1 painted meanwhile and
// `pages_laid_out` the pages the panes laid out.
void BM_TokiQuickClicks(benchmark::State& state) {
  const int clicks = static_cast<int>(state.range(0));
  const auto interval = std::chrono::milliseconds(state.range(1));
  P_ViewToki* viewer = OpenViewer();
  double lastShown = 0;
  long gaps = 0;
  int pages = 0;
  int laidOut = 0;
  int failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QueueTool(viewer, P_ViewToki::ID_TOOL_FIRST_PAGE);
    RunEventLoopFor(2000, [viewer] { return viewer->m_panes.start1 == 0; });
    RunEventLoopFor(300);
    wxString last;
    int start = 0;
    for (int i = 0; i < clicks; ++i) {
      last = FirstAfterNextPage(viewer, start);
      start = viewer->CurrentSet().Index(last);  // the records' lines are distinct
    }
    PaneWatch watch(viewer);
    watch.Expect(last);
    const int laidOutBefore = viewer->m_pagesLaidOut;
    state.ResumeTiming();
    WindowProbe probe;
    std::atomic<bool> allClicked{false};
    wxStopWatch sinceLast;
    std::thread user([&] {
      for (int i = 0; i < clicks; ++i) {
        if (i) std::this_thread::sleep_for(interval);
        QueueTool(viewer, P_ViewToki::ID_TOOL_NEXT_PAGE);
      }
      sinceLast.Start();
      allClicked = true;
    });
    RunEventLoopFor(120000, [&] { return allClicked && watch.Shows(); });
    const double shownAfterLast = sinceLast.TimeInMicro().ToDouble() / 1000.0;
    user.join();
    state.PauseTiming();
    gaps = std::max(gaps, probe.Stop());
    lastShown += shownAfterLast;
    pages += watch.PagesPainted();
    laidOut += viewer->m_pagesLaidOut - laidOutBefore;
    if (!watch.Shows()) ++failed;
    state.ResumeTiming();
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["last_shown_ms"] = lastShown / rounds;
  state.counters["longest_gap_ms"] = static_cast<double>(gaps);
  state.counters["pages_painted"] = pages / rounds;
  state.counters["pages_laid_out"] = laidOut / rounds;
  if (failed) state.SkipWithError("the last click's page was not shown within 120 s");
  CloseViewer(viewer);
}

// The preview frame that the print preview opened, once it is shown.
wxPreviewFrame* ShownPreviewFrame() {
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* frame = dynamic_cast<wxPreviewFrame*>(top); frame && frame->IsShownOnScreen()) return frame;
  return nullptr;
}

// "Print preview" of the whole set (every record of the diary), its question answered Yes: from
// the command until the preview frame shows its first page. `longest_gap_ms` is the longest the
// window's thread did not answer meanwhile; `before_mib`, `open_mib` and `closed_mib` what the
// process holds (VmRSS) before, with the preview open and 2 s after it closed, `peak_mib` the most
// it held on the way (VmHWM).
void BM_TokiWholeSetPreview(benchmark::State& state) {
  P_ViewToki* viewer = OpenViewer();
  AnswerEveryDialog yes;
  double before = 0, open = 0, closed = 0, peak = 0;
  long gaps = 0;
  int failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RunEventLoopFor(500);
    before += StatusBytes("VmRSS") / kMiB;
    RestartPeakBytes();
    state.ResumeTiming();
    WindowProbe probe;
    wxStopWatch clock;
    wxCommandEvent command(wxEVT_MENU, static_cast<int>(P_ViewToki::ID_MENUITEM_PRINT_PREVIEW));
    command.SetEventObject(viewer);
    viewer->GetEventHandler()->ProcessEvent(command);
    RunEventLoopFor(600000, [] { return ShownPreviewFrame() != nullptr; });
    wxPreviewFrame* frame = ShownPreviewFrame();
    RunEventLoopFor(300);  // its first page drawn
    state.SetIterationTime(clock.TimeInMicro().ToDouble() / 1e6);
    state.PauseTiming();
    gaps = std::max(gaps, probe.Stop());
    open += StatusBytes("VmRSS") / kMiB;
    peak += StatusBytes("VmHWM") / kMiB;
    if (!frame)
      ++failed;
    else
      frame->Close(true);
    RunEventLoopFor(2000);
    closed += StatusBytes("VmRSS") / kMiB;
    state.ResumeTiming();
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["longest_gap_ms"] = static_cast<double>(gaps);
  state.counters["before_mib"] = before / rounds;
  state.counters["open_mib"] = open / rounds;
  state.counters["closed_mib"] = closed / rounds;
  state.counters["peak_mib"] = peak / rounds;
  state.counters["records"] = static_cast<double>(viewer->CurrentSet().size());
  if (failed) state.SkipWithError("the preview did not show within 600 s");
  CloseViewer(viewer);
}

// The message boxes of a road answered with their first choice (Yes), every other dialog shown as
// it is: the print dialog is GTK's own, answered on the screen (PressPrintInDialog).
class AnswerBoxesOnly : public wxModalDialogHook {
 public:
  AnswerBoxesOnly() { Register(); }
  ~AnswerBoxesOnly() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (!box) return wxID_NONE;
    return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

// "Print" of the whole set (every record of the diary) to a PDF file, its question answered Yes and
// GTK's print dialog answered with "Print to File" and Print, as a user prints it, its pages in
// order (argument 0) or with the dialog's "Reverse" (1): from the command until the print has
// written its file. `layout_ms` is the time until Print is pressed in the print dialog (the layout
// under its progress, then the dialog), `per_page_ms` the time from then until the file is
// written, a page (a layout again after the dialog included), `pages` the file's pages,
// `longest_gap_ms` the longest the window's thread did not answer from the press on, `file_mib` the
// file's size; `held_pictures` and `held_mib` the most pictures the print held made at once (looked
// at between pages) and their pixels, `before_mib` and `peak_mib` what the process held (VmRSS)
// before the command and the most it held on the way (VmHWM).
void BM_TokiWholeSetPrint(benchmark::State& state) {
  const bool reverse = state.range(0) != 0;
  P_ViewToki* viewer = OpenViewer();
  AnswerBoxesOnly yes;
  const wxString pdf = wxString::FromUTF8(g_root) + "/toki-whole-set.pdf";
  double layout = 0, perPage = 0, pages = 0, size = 0, before = 0, peak = 0;
  size_t heldPictures = 0, heldBytes = 0;
  long gaps = 0;
  int failed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (wxFileExists(pdf)) wxRemoveFile(pdf);
    if (!viewer->m_printing || !ChoosePrintToFile(*viewer->m_printing->PrintData(), pdf) ||
        !ChooseReverse(*viewer->m_printing->PrintData(), reverse)) {
      ++failed;
      break;
    }
    RunEventLoopFor(500);
    before += StatusBytes("VmRSS") / kMiB;
    RestartPeakBytes();
    state.ResumeTiming();
    wxStopWatch clock;
    double printing = -1;
    std::unique_ptr<WindowProbe> probe;
    wxTimer watch;
    PressPrintInDialog press;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      heldPictures = std::max(heldPictures, PrintPictures::HeldBitmaps());
      heldBytes = std::max(heldBytes, PrintPictures::HeldBytes());
      if (printing >= 0 || !press.Pressed()) return;
      printing = clock.TimeInMicro().ToDouble() / 1000.0;
      probe = std::make_unique<WindowProbe>();
    });
    watch.Start(5);
    wxCommandEvent command(wxEVT_MENU, static_cast<int>(P_ViewToki::ID_MENUITEM_PRINT));
    command.SetEventObject(viewer);
    viewer->GetEventHandler()->ProcessEvent(command);
    const double all = clock.TimeInMicro().ToDouble() / 1000.0;
    state.SetIterationTime(all / 1000.0);
    state.PauseTiming();
    watch.Stop();
    peak += StatusBytes("VmHWM") / kMiB;
    if (probe) gaps = std::max(gaps, probe->Stop());
    const int printed = PdfPages(pdf);
    if (!press.Pressed() || printing < 0 || printed <= 0) {
      ++failed;
    } else {
      layout += printing;
      perPage += (all - printing) / printed;
      pages += printed;
      size += static_cast<double>(wxFileName::GetSize(pdf).ToDouble()) / kMiB;
    }
    state.ResumeTiming();
  }
  const double rounds = static_cast<double>(std::max<int64_t>(state.iterations() - failed, 1));
  state.counters["layout_ms"] = layout / rounds;
  state.counters["per_page_ms"] = perPage / rounds;
  state.counters["pages"] = pages / rounds;
  state.counters["file_mib"] = size / rounds;
  state.counters["longest_gap_ms"] = static_cast<double>(gaps);
  state.counters["records"] = static_cast<double>(viewer->CurrentSet().size());
  state.counters["held_pictures"] = static_cast<double>(heldPictures);
  state.counters["held_mib"] = heldBytes / kMiB;
  state.counters["before_mib"] = before / rounds;
  state.counters["peak_mib"] = peak / rounds;
  if (failed) state.SkipWithError("the print did not write its pages");
  CloseViewer(viewer);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int failed = StartWindowBench(argc, argv, "tavimor-viewerbench", g_years, g_root, g_manifest, g_mainFrame))
    return failed;
  benchmark::RegisterBenchmark("TokiMove", BM_TokiMove)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);
  // 20 clicks in 3 s, 120 quicker ones, and 40 at once (a key held down, whose repeats queue).
  for (const auto& [clicks, interval] :
       {std::pair<int, int>{20, 150}, std::pair<int, int>{120, 25}, std::pair<int, int>{40, 0}})
    benchmark::RegisterBenchmark("TokiQuickClicks", BM_TokiQuickClicks)
        ->Args({clicks, interval})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark("TokiWholeSetPreview", BM_TokiWholeSetPreview)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1);
  benchmark::RegisterBenchmark("TokiWholeSetPrint", BM_TokiWholeSetPrint)
      ->Arg(0)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
