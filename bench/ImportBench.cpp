// The import dialog's "Import" of a large file, the window's thread watched: a run by hand under a
// display (Xvfb), not part of the tests. The file (Simple-1, UTF-8, about 50 MB of 29,455 records of
// Japanese and English text over 27 years) is written once beside the benchmark's diaries; each
// round imports it into a diary of its own, made afresh, from a dialog whose "Input file" the path
// was typed into, as a user does, and reports the longest time the window's thread did not answer
// (`longest_gap_ms`, bench/WindowProbe.h) from the press until the dialog has closed and a second
// more, and how long the import took (`work_ms`).
//
//   xvfb-run -a build/bench/tavimor-importbench [--bench_root=DIR] [Google Benchmark flags]

#include "bench/WindowBench.h"
#include "bench/WindowProbe.h"
#include "engine/Index.h"
#include "exchange/KestrumInport.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int g_years = 1;
std::string g_root = "/tmp/tavimor-bench";
diarygen::Manifest g_manifest;
wxFrame* g_mainFrame = nullptr;

// How long the event loop is watched after the dialog has closed.
const int kSettleMilliseconds = 1000;
// How long a round may run before it is given up.
const int kMostRoadMilliseconds = 600000;

const int kRecords = 29455;

// Words of the records' texts, Japanese and English as a diary mixes them.
const char* const kWords[] = {"今日は", "海辺を", "歩いた。", "夕方から", "雨が", "降った。", "友人と", "駅前で",
                              "会った。", "the ", "sea ", "was ", "calm ", "and ", "grey, ", "we ", "walked ",
                              "along ", "the ", "harbour ", "until ", "dark. "};

// The input file: for each record its date and time, a weather word, its text of about 1,700 bytes
// on one line, and an empty line. Written once; the same bytes every run.
std::string InputFile() {
  const std::string path = g_root + "/import-large.txt";
  std::error_code missing;
  const auto size = std::filesystem::file_size(path, missing);
  if (!missing && size > 50'000'000) return path;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::uint32_t seed = 20261216;
  const wxDateTime first(1, wxDateTime::Jan, 1999);
  for (int i = 0; i < kRecords; ++i) {
    const wxDateTime day = first + wxDateSpan::Days(i / 3);
    char time[40];
    std::snprintf(time, sizeof time, "%04d/%02d/%02d %02d:%02d:00", day.GetYear(), int(day.GetMonth()) + 1,
                  int(day.GetDay()), 8 + 5 * (i % 3), int(seed % 60));
    std::string text;
    while (text.size() < 1700) {
      seed = seed * 1664525u + 1013904223u;
      text += kWords[(seed >> 16) % (sizeof kWords / sizeof kWords[0])];
    }
    out << time << "\n" << (i % 4 ? "晴れ" : "曇り") << "\n" << text << "\n\n";
  }
  return out ? path : std::string();
}

// "Import" of the file typed into "Input file", as the dialog's user does, into an empty diary.
void BM_ImportLargeFile(benchmark::State& state) {
  const std::string input = InputFile();
  if (input.empty()) {
    state.SkipWithError("the input file could not be written");
    return;
  }
  const wxString working = wxGetCwd();
  long gaps = 0;
  long work = 0;
  double imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ignored;
    std::filesystem::remove_all(g_root + "/import-large-diary", ignored);
    diarygen::Manifest manifest;
    if (!PrepareWindowBenchDiary(g_root + "/import-large-diary", 1, manifest)) {
      state.SkipWithError("the import's diary could not be made");
      break;
    }
    auto* dialog = new KestrumInport(g_mainFrame);
    dialog->Show();
    if (auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL2", dialog)))
      field->SetValue(wxString::FromUTF8(input));
    RunEventLoopFor(300);
    state.ResumeTiming();
    {
      const AnswerEveryDialog answers;
      WindowProbe probe;
      wxStopWatch clock;
      Command(dialog, "ID_BUTTON1", wxEVT_BUTTON);
      RunEventLoopFor(kMostRoadMilliseconds, [dialog] { return !dialog->IsShown(); });
      work += clock.Time();
      state.PauseTiming();
      RunEventLoopFor(kSettleMilliseconds);
      gaps += probe.Stop();
    }
    imported += dialog->m_imported ? 1 : 0;
    if (!dialog->m_imported) {
      const auto* answer = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("ID_TEXTCTRL_ANSWER", dialog));
      std::fprintf(stderr, "tavimor-importbench: nothing was imported: %s\n",
                   answer ? static_cast<const char*>(answer->GetValue().utf8_str()) : "");
    }
    dialog->Destroy();
    wxTheApp->Yield(true);
    wxSetWorkingDirectory(working);
    state.ResumeTiming();
  }
  state.counters["longest_gap_ms"] = benchmark::Counter(static_cast<double>(gaps), benchmark::Counter::kAvgIterations);
  state.counters["work_ms"] = benchmark::Counter(static_cast<double>(work), benchmark::Counter::kAvgIterations);
  state.counters["imported"] = benchmark::Counter(imported, benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int failed =
          StartWindowBench(argc, argv, "tavimor-importbench", g_years, g_root, g_manifest, g_mainFrame))
    return failed;
  // One round a run: a round reads and stores 50 MB.
  benchmark::RegisterBenchmark("ImportLargeFile", BM_ImportLargeFile)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
