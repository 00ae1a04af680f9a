// Times the export dialog's "All Preview" on a generated diary, window and all: a run by hand under
// a display (Xvfb), not part of the tests. The dialog is built as the main frame's "Export" builds
// it, with every record of the diary; "All Preview" is pressed as the toolkit reports a click.
//
//   xvfb-run -a build/bench/tavimor-previewbench [--years=10] [--bench_root=DIR] [Google Benchmark flags]
//
// The diary is the benchmark's generated one (seed 20261214), reused from the engine benchmark's
// folder when it is already there.

#include "bench/WindowBench.h"
#include "bench/WindowRoads.h"
#include "engine/Index.h"
#include "exchange/ExportWriter.h"
#include "exchange/KestrumExport.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int g_years = 10;
std::string g_root = "/tmp/tavimor-bench";
diarygen::Manifest g_manifest;
wxFrame* g_mainFrame = nullptr;

// The text of "All Preview" alone, no window: the export text of every record.
void BM_AllPreviewText(benchmark::State& state, const wxArrayString* records) {
  std::size_t length = 0;
  for (auto _ : state) length = BuildExportText(ExportOptions(), *records, wxEmptyString).length();
  state.counters["chars"] = static_cast<double>(length);
}

// "All Preview" pressed in the shown dialog. The timed part is the press, while the window answers
// nothing; then the toolkit lays the text out in the background, a piece at a time, while a timer
// of 10 ms keeps ticking: "laid_out_ms" is the time until the toolkit has nothing left to do,
// "longest_gap_ms" the longest time the timer waited meanwhile (press included), that is the
// longest the window did not answer.
void BM_AllPreview(benchmark::State& state, const wxArrayString* records) {
  auto* dialog = new KestrumExport(*records, g_mainFrame, -1);
  dialog->Show();
  wxTheApp->Yield(true);
  auto* preview = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL1", dialog));
  wxWindow* button = wxWindow::FindWindowByName("ID_BUTTON_ALLPREVIEW", dialog);
  wxStopWatch clock;
  long lastTick = 0;
  long longestGap = 0;
  wxTimer ticks;
  ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    const long now = clock.Time();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
  });
  double laidOut = 0;
  long gaps = 0;
  long chars = 0;
  for (auto _ : state) {
    clock.Start();
    lastTick = 0;
    longestGap = 0;
    ticks.Start(10);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    state.SetIterationTime(static_cast<double>(clock.Time()) / 1000.0);
    longestGap = std::max(longestGap, clock.Time() - lastTick);
    lastTick = clock.Time();
    wxTheApp->Yield(true);
    laidOut += static_cast<double>(clock.Time());
    ticks.Stop();
    gaps = std::max(gaps, longestGap);
    chars = preview->GetLastPosition();
    dialog->Preview("20");
    wxTheApp->Yield(true);
  }
  state.counters["laid_out_ms"] = laidOut / static_cast<double>(state.iterations());
  state.counters["longest_gap_ms"] = static_cast<double>(gaps);
  state.counters["chars"] = static_cast<double>(chars);
  if (chars < static_cast<long>(g_manifest.records)) state.SkipWithError("the preview does not hold every record");
  dialog->Destroy();
  wxTheApp->Yield(true);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int failed =
          StartWindowBench(argc, argv, "tavimor-previewbench", g_years, g_root, g_manifest, g_mainFrame))
    return failed;
  // The main frame's "Export" hands the dialog every record of its months.
  Index index;
  const wxArrayString records = roads::ExportRecordsOfMainFrame(index, index.GetMonthFileNames(index.LoadSettings()));

  benchmark::RegisterBenchmark("AllPreviewText", BM_AllPreviewText, &records)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("AllPreview", BM_AllPreview, &records)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
