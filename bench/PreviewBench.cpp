// Times the export dialog's "All Preview" on a generated diary, window and all: a run by hand under
// a display (Xvfb), not part of the tests. The dialog is built as the main frame's "Export" builds
// it, with every record of the diary; "All Preview" is pressed as the toolkit reports a click. Then
// the road of an export with its pictures, reporting the longest time the window's thread did not
// answer.
//
//   xvfb-run -a build/bench/tavimor-previewbench [--years=10] [--bench_root=DIR] [Google Benchmark flags]
//
// The diary is the benchmark's generated one (seed 20261214), reused from the engine benchmark's
// folder when it is already there.

#include "bench/WindowBench.h"
#include "bench/WindowProbe.h"
#include "bench/WindowRoads.h"
#include "engine/Index.h"
#include "exchange/ExportWriter.h"
#include "exchange/KestrumExport.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/testing.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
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

// "All Preview" pressed in the shown dialog. The timed part is the press (the text built, away from
// the window under a progress dialog where the records are many); then the text goes into the
// preview a piece at a time while the window is idle and the toolkit lays it out, while a timer of
// 10 ms keeps ticking: "filled_ms" is the time until the preview holds the whole text, "laid_out_ms"
// until then and the toolkit has nothing left to do, "longest_gap_ms" the longest time the timer waited meanwhile
// (press included), that is the longest the window did not answer.
void BM_AllPreview(benchmark::State& state, const wxArrayString* records) {
  const long whole = static_cast<long>(BuildExportText(ExportOptions(), *records, wxEmptyString).length());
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
  double filled = 0;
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
    RunEventLoopFor(120000, [&] { return preview->GetLastPosition() >= whole; });
    filled += static_cast<double>(clock.Time());
    wxTheApp->Yield(true);
    laidOut += static_cast<double>(clock.Time());
    ticks.Stop();
    gaps = std::max(gaps, longestGap);
    chars = preview->GetLastPosition();
    dialog->Preview("20");
    wxTheApp->Yield(true);
  }
  state.counters["laid_out_ms"] = laidOut / static_cast<double>(state.iterations());
  state.counters["filled_ms"] = filled / static_cast<double>(state.iterations());
  state.counters["longest_gap_ms"] = static_cast<double>(gaps);
  state.counters["chars"] = static_cast<double>(chars);
  if (chars < whole) state.SkipWithError("the preview does not hold every record");
  dialog->Destroy();
  wxTheApp->Yield(true);
}

// How long the event loop is watched after the export's dialog has closed.
const int kSettleMilliseconds = 1000;

// Answers the export's file dialog with a path as the user's "Save" in it does, and hands the watch
// over: the probe watching from the press (until the toolkit has built its file chooser) stops, and
// a new one watches from the choice on.
class ChooseFileAndWatch : public wxExpectModalBase<wxFileDialog, ChooseFileAndWatch> {
 public:
  ChooseFileAndWatch(const wxString& path, std::unique_ptr<WindowProbe>* probe, long* untilChooser)
      : m_path(path), m_probe(probe), m_untilChooser(untilChooser) {}

 protected:
  int OnInvoked(wxFileDialog* dialog) const override {
    *m_untilChooser = (*m_probe)->Stop();
    dialog->SetPath(m_path);
    // The GTK chooser takes the path over only once its events have run.
    for (int i = 0; i < 50 && dialog->GetPath() != m_path; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    m_probe->reset(new WindowProbe);
    return wxID_OK;
  }

 private:
  wxString m_path;
  std::unique_ptr<WindowProbe>* m_probe;
  long* m_untilChooser;
};

// The export dialog's "Export" of every record as XML with "Export images with text", to a file
// beside the diary chosen in its file dialog, its picture folder made anew each round (the file and
// folder of the round before removed, untimed). The window's thread is watched by the probe
// (bench/WindowProbe.h) from the choice in the file dialog until the export dialog has closed and a
// second more: `longest_gap_ms` is the longest time it did not answer (the goal is 100 ms at most).
// `until_chooser_ms` is the same from the press until the toolkit has built its file chooser;
// `pictures` the picture files the folder holds afterwards.
void BM_ExportWithPictures(benchmark::State& state, const wxArrayString* records) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(g_root) / ("export-road-" + std::to_string(g_years));
  const fs::path file = folder / "diary.xml";
  long gaps = 0;
  long untilChooser = 0;
  double pictures = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    auto* dialog = new KestrumExport(*records, g_mainFrame, -1);
    dialog->Show();
    if (auto* format = dynamic_cast<wxComboBox*>(wxWindow::FindWindowByName("ID_COMBOBOX_FORMAT", dialog))) {
      format->SetStringSelection("XML");
      Command(dialog, "ID_COMBOBOX_FORMAT", wxEVT_COMBOBOX, format->GetSelection());
    }
    if (auto* images = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowByName("ID_CHECKBOX_SaveImage", dialog)))
      images->SetValue(true);
    RunEventLoopFor(300);
    state.ResumeTiming();
    {
      auto probe = std::make_unique<WindowProbe>();
      long chooser = 0;
      wxTEST_DIALOG(Command(dialog, "ID_BUTTON_OK", wxEVT_BUTTON),
                    ChooseFileAndWatch(wxString::FromUTF8(file.string()), &probe, &chooser));
      RunEventLoopFor(60000, [dialog] { return !dialog->IsShown(); });
      state.PauseTiming();
      RunEventLoopFor(kSettleMilliseconds);
      gaps += probe->Stop();
      untilChooser += chooser;
    }
    for (const auto& entry : fs::directory_iterator(folder / "diary_xml_file", ignored))
      if (entry.is_regular_file()) ++pictures;
    if (!dialog->m_exported) state.SkipWithError("the export was not written");
    dialog->Destroy();
    wxTheApp->Yield(true);
    state.ResumeTiming();
  }
  state.counters["longest_gap_ms"] =
      benchmark::Counter(static_cast<double>(gaps), benchmark::Counter::kAvgIterations);
  state.counters["until_chooser_ms"] =
      benchmark::Counter(static_cast<double>(untilChooser), benchmark::Counter::kAvgIterations);
  state.counters["pictures"] = benchmark::Counter(pictures, benchmark::Counter::kAvgIterations);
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
  // A round writes the whole diary and its pictures: a fixed count keeps the run short.
  benchmark::RegisterBenchmark("ExportWithPictures", BM_ExportWithPictures, &records)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
