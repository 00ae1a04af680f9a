// Times the export dialog's "All Preview" on a generated diary, window and all: a run by hand under
// a display (Xvfb), not part of the tests. The dialog is built with every record of the diary;
// "All Preview" is pressed as the toolkit reports a click. Then the dialog's opening as the main
// frame's "Export" opens it, and the road of an export with its pictures, each reporting the longest
// time the window's thread did not answer.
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
#include "ui/LargeTextView.h"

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

// How long the event loop is watched after a road has ended.
const int kSettleMilliseconds = 1000;

// The characters the preview holds.
size_t PreviewLength(wxWindow* dialog) {
  auto* preview = dynamic_cast<ui::LargeTextView*>(wxWindow::FindWindowByName("ID_TEXTCTRL1", dialog));
  return preview ? preview->GetValue().length() : 0;
}

// "All Preview" pressed in the shown dialog. The timed part is the press (the text built, away from
// the window under a progress dialog where the records are many); "filled_ms" is the time from the
// press until the preview holds the whole text, "laid_out_ms" until then and the toolkit has
// nothing left to do. The window's thread is watched by the probe (bench/WindowProbe.h) from the
// press until the preview is whole and a second more: "longest_gap_ms" is the longest it did not
// answer (the goal is 100 ms at most).
void BM_AllPreview(benchmark::State& state, const wxArrayString* records) {
  const size_t whole = BuildExportText(ExportOptions(), *records, wxEmptyString).length();
  auto* dialog = new KestrumExport(*records, g_mainFrame, -1);
  dialog->Show();
  wxTheApp->Yield(true);
  wxWindow* button = wxWindow::FindWindowByName("ID_BUTTON_ALLPREVIEW", dialog);
  wxStopWatch clock;
  double laidOut = 0;
  double filled = 0;
  long gaps = 0;
  size_t chars = 0;
  for (auto _ : state) {
    auto probe = std::make_unique<WindowProbe>();
    clock.Start();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    state.SetIterationTime(static_cast<double>(clock.Time()) / 1000.0);
    RunEventLoopFor(120000, [&] { return PreviewLength(dialog) >= whole; });
    filled += static_cast<double>(clock.Time());
    wxTheApp->Yield(true);
    laidOut += static_cast<double>(clock.Time());
    RunEventLoopFor(kSettleMilliseconds);
    gaps = std::max(gaps, probe->Stop());
    chars = PreviewLength(dialog);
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

// The main frame's "Export": the dialog made as the frame makes it (the diary's registered records
// read by the dialog) and run modally until its preview shows the last 20 records, then closed.
// "ready_ms" is the time from the command until then; the window's thread is watched by the probe
// from the command until the dialog has closed and a second more: "longest_gap_ms" is the longest
// it did not answer in a round (the average of the rounds), "worst_gap_ms" the longest of all
// rounds (the first opening of a process is the slowest).
void BM_OpenExportDialog(benchmark::State& state) {
  double ready = 0;
  long gaps = 0;
  long worst = 0;
  for (auto _ : state) {
    auto probe = std::make_unique<WindowProbe>();
    wxStopWatch clock;
    long readyAt = 0;
    {
      KestrumExport dialog(RegisteredRecords(), g_mainFrame, wxID_ANY);
      wxTimer watch;
      watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialog.IsShown() || PreviewLength(&dialog) == 0 || readyAt) return;
        readyAt = clock.Time();
        dialog.EndModal(wxID_CANCEL);
      });
      watch.Start(5);
      dialog.ShowModal();
    }
    state.PauseTiming();
    RunEventLoopFor(kSettleMilliseconds);
    const long gap = probe->Stop();
    gaps += gap;
    worst = std::max(worst, gap);
    ready += static_cast<double>(readyAt);
    if (!readyAt) state.SkipWithError("the preview never showed");
    state.ResumeTiming();
  }
  state.counters["ready_ms"] = ready / static_cast<double>(state.iterations());
  state.counters["longest_gap_ms"] =
      benchmark::Counter(static_cast<double>(gaps), benchmark::Counter::kAvgIterations);
  state.counters["worst_gap_ms"] = static_cast<double>(worst);
}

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
  // The first opening of a process and four more.
  benchmark::RegisterBenchmark("OpenExportDialog", BM_OpenExportDialog)->Unit(benchmark::kMillisecond)->Iterations(5);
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
