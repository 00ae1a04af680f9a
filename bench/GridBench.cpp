// Times the grid viewers on a generated diary, windows and all: a run by hand under a display
// (Xvfb), not part of the tests. Each viewer (the list, the year table, the day table in both
// modes) is built as the main frame builds it (loading the settings and every record, then filling
// its grid); the list viewer is also timed refilling its grid with the records a word search keeps
// (about a third of them).
//
//   xvfb-run -a build/bench/tavimor-gridbench [--years=30] [--bench_root=DIR] [Google Benchmark flags]
//
// The diary is the benchmark's generated one (seed 20261214), reused from the engine benchmark's
// folder when it is already there.

#include "bench/DiaryGenerator.h"
#include "bench/WindowBench.h"
#include "bench/WindowRoads.h"
#include "engine/Index.h"
#include "grid/P_ViewGridTextDiary.h"
#include "grid/P_ViewGridTextFile.h"
#include "grid/P_ViewGridTextFileList.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

int g_years = 30;
std::string g_root = "/tmp/tavimor-bench";
diarygen::Manifest g_manifest;
wxFrame* g_mainFrame = nullptr;

// The diary of the benchmark in <root>/years<N>, made the working folder.
bool PrepareDiary() { return PrepareWindowBenchDiary(g_root, g_years, g_manifest); }

// The day table's stored mode, which it opens in.
void SetDayTableMode(const char* mode) {
  wxArrayString line;
  line.Add(wxString("GridTextDiary_FullYearorCompression=") + mode);
  Index().SaveSettings(line);
}

void Check(benchmark::State& state, bool ok, const char* what) {
  if (!ok) state.SkipWithError(what);
}

// Opening a viewer: built (settings, records, the filled grid), then closed outside the timing.
template <class Viewer>
void BM_Open(benchmark::State& state, const std::function<int(Viewer*)>& shownCount, int expected) {
  for (auto _ : state) {
    auto* viewer = new Viewer(g_mainFrame);
    state.PauseTiming();
    Check(state, shownCount(viewer) == expected, "the viewer does not show what the manifest says");
    viewer->Destroy();
    wxTheApp->ProcessIdle();
    state.ResumeTiming();
  }
}

// The list viewer's grid filled again with the records of a word search that keeps about a third.
void BM_ListRefillAfterSearch(benchmark::State& state) {
  auto* viewer = new P_ViewGridTextFileList(g_mainFrame);
  Index index;
  const diarygen::PlantedWord* word = g_manifest.Word("common30");
  const wxArrayString hits = roads::SimpleSearch(index, viewer->m_allRecords, wxString::FromUTF8(word->word));
  Check(state, static_cast<int>(hits.size()) == word->hits, "the search does not find what the manifest says");
  for (auto _ : state) {
    viewer->FillGrid(hits);
    state.PauseTiming();
    viewer->FillGrid(viewer->m_allRecords);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(hits.size());
  viewer->Destroy();
}

}  // namespace

int main(int argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--years=", 8) == 0)
      g_years = std::atoi(argv[i] + 8);
    else if (std::strncmp(argv[i], "--bench_root=", 13) == 0)
      g_root = argv[i] + 13;
    else
      argv[out++] = argv[i];
  }
  argc = out;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "tavimor-gridbench: no display (run it under xvfb-run)\n");
    return 1;
  }
  wxInitAllImageHandlers();
  if (!PrepareDiary()) return 1;
  g_mainFrame = new wxFrame(nullptr, wxID_ANY, "main");
  g_mainFrame->Show();

  const int records = g_manifest.records;
  benchmark::RegisterBenchmark("OpenListViewer", [records](benchmark::State& state) {
    BM_Open<P_ViewGridTextFileList>(
        state, [](P_ViewGridTextFileList* v) { return v->m_grid->GetNumberRows(); }, records);
  })->Unit(benchmark::kMillisecond);
  const int years = g_manifest.years;
  benchmark::RegisterBenchmark("OpenYearTable", [years](benchmark::State& state) {
    BM_Open<P_ViewGridTextFile>(state, [](P_ViewGridTextFile* v) { return v->m_grid->GetNumberCols(); }, years);
  })->Unit(benchmark::kMillisecond);
  for (const char* mode : {"Full", "Compress"}) {
    benchmark::RegisterBenchmark((std::string("OpenDayTable_") + mode).c_str(), [mode, years](benchmark::State& state) {
      SetDayTableMode(mode);
      BM_Open<P_ViewGridTextDiary>(state, [](P_ViewGridTextDiary* v) { return v->m_grid->GetNumberCols(); }, years);
    })->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("ListRefillAfterSearch", BM_ListRefillAfterSearch)->Unit(benchmark::kMillisecond);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetDayTableMode("Full");  // the diary as generated
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
