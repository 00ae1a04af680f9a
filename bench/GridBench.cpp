// Times the grid viewers on a generated diary, windows and all: a run by hand under a display
// (Xvfb), not part of the tests. Each viewer (the list, the year table, the day table in both
// modes) is built as the main frame builds it (loading the settings and every record, then filling
// its grid); the list viewer is also timed refilling its grid with the records a word search keeps
// (about a third of them).
//
//   xvfb-run -a build/bench/tavimor-gridbench [--years=30] [--bench_root=DIR] [Google Benchmark flags]
//
// The almanac with long cell texts is timed as a user meets it: opened, a cell clicked, a burst
// typed into the cell's text, Return, Save, the next year; each action reports the longest time the
// window's thread did not answer (`AlmanacLongCells_*`).
//
// With --open=WINDOW it times instead one opening in a process that starts as the program starts:
// the diary viewer, the Toki viewer or the grid list viewer (diary, toki, list) from its command to
// its first paint, or the engine road under it (engine-diary, engine-toki, engine-list), and
// prints the wall and CPU time and the process's peak resident size. One opening a process, so that each starts
// cold and the peak is that window's. --hold_ms=N keeps the window up N ms more (for a screenshot).
//
// The diary is the benchmark's generated one (seed 20261214), reused from the engine benchmark's
// folder when it is already there.

#include "bench/DiaryGenerator.h"
#include "bench/WindowBench.h"
#include "bench/WindowProbe.h"
#include "bench/WindowRoads.h"
#include "engine/Index.h"
#include "grid/P_Saijiki.h"
#include "grid/SaijikiFile.h"
#include "grid/P_ViewGridTextDiary.h"
#include "grid/P_ViewGridTextFile.h"
#include "grid/P_ViewGridTextFileList.h"
#include "render/HtmlWindow.h"
#include "viewers/P_ViewDiary.h"
#include "viewers/P_ViewToki.h"

#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TAVIMOR_PROFILE_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define TAVIMOR_PROFILE_TOGGLE() ((void)0)
#endif

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

int g_years = 30;
int g_holdMilliseconds = 0;
double g_builtMilliseconds = 0;  // of the last window timed to its first paint: its construction
long g_longestGapMilliseconds = 0;  // the longest the window's thread did not answer meanwhile
std::string g_root = "/tmp/tavimor-bench";
diarygen::Manifest g_manifest;
wxFrame* g_mainFrame = nullptr;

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

// A Toki pane showing a page of the 20 newest records that have a picture: the page built (each
// picture's size read) and laid out and painted in the view, which reads every picture again.
void BM_TokiPage20PicturesShown(benchmark::State& state) {
  auto* frame = new wxFrame(g_mainFrame, wxID_ANY, "Toki", wxDefaultPosition, wxSize(900, 800));
  auto* view = new HtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "ID_HTMLWINDOW1");
  frame->Show();
  wxTheApp->ProcessIdle();
  Index index;
  const wxArrayString viewLines = roads::ViewLines(index);
  const wxArrayString records = roads::NewestWithPictures(index, roads::LoadAllRecords(index), 20);
  Check(state, records.size() == 20, "fewer than 20 records with pictures");
  for (auto _ : state) {
    view->SetPage(roads::BuildTokiPage(index, records, viewLines));
    view->Refresh();
    view->Update();
  }
  frame->Destroy();
  wxTheApp->ProcessIdle();
}

// ---- the almanac with long cell texts ----

// A cell text of about `bytes` bytes of UTF-8 as a user pastes a diary's pages into a month:
// Japanese sentences without blanks and English ones, a line break now and then.
std::string AlmanacText(int seed, size_t bytes) {
  static const char* const japanese[] = {"今日は", "朝から", "駅前の", "本屋で", "新しい", "小説を", "買った",
                                         "夕方に", "公園を", "散歩して", "桜が", "きれいだった", "季節の",
                                         "変わり目で", "風が", "冷たい"};
  static const char* const english[] = {"morning", "walked", "along", "the", "river", "and", "watched",
                                        "birds", "quiet", "evening", "cold", "wind", "from", "north"};
  unsigned state = 2166136261u ^ static_cast<unsigned>(seed);
  auto next = [&state](unsigned below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % below;
  };
  std::string text;
  while (text.size() < bytes) {
    const bool inJapanese = next(10) < 7;
    const unsigned words = 4 + next(6);
    for (unsigned w = 0; w < words; ++w) {
      if (inJapanese) {
        text += japanese[next(16)];
      } else {
        text += english[next(14)];
        if (w + 1 < words) text += ' ';
      }
    }
    text += inJapanese ? "。" : ". ";
    if (next(8) == 0) text += '\n';
  }
  return text;
}

// The almanac file of the road: every month of `years` years up to six years after this one (so
// the shown period is full), each cell a text of about `cellBytes`, in the file's order. Returns
// its size in bytes.
size_t WriteAlmanacFile(int years, size_t cellBytes) {
  const int last = wxDateTime::Now().GetYear() + 6;
  std::vector<std::string> lines;
  for (int year = last - years + 1; year <= last; ++year)
    for (int month = 1; month <= 12; ++month)
      lines.emplace_back(
          EncodeSaijikiLine(year, month, wxString::FromUTF8(AlmanacText(year * 12 + month, cellBytes))).utf8_str());
  std::sort(lines.begin(), lines.end());  // UTF-8 sorts as its characters do
  std::ofstream out("kestrum/saijiki.dat", std::ios::binary | std::ios::trunc);
  size_t size = 0;
  for (const std::string& line : lines) {
    out << line << '\n';
    size += line.size() + 1;
  }
  return size;
}

// Runs the event loop until `done` holds (at most 60 s), then 300 ms more for what the action left
// to idle time and paints; false when it never held.
bool SettleAfter(const std::function<bool()>& done) {
  bool held = false;
  RunEventLoopFor(60000, [&] { return held = done(); });
  RunEventLoopFor(300);
  return held;
}

// What the user does at the keyboard or mouse, given to xdotool (a process of its own, as a user's
// hands are): the window's thread has to take it from the display server as it comes.
class UserHands {
 public:
  ~UserHands() { Wait(); }
  void Do(const std::string& arguments) {
    Wait();
    m_hands = std::thread([arguments] {
      if (std::system(("xdotool " + arguments).c_str()) != 0) std::fprintf(stderr, "xdotool %s failed\n", arguments.c_str());
    });
  }
  void Wait() {
    if (m_hands.joinable()) m_hands.join();
  }

 private:
  std::thread m_hands;
};

// One action watched by the window probe: the longest time in milliseconds the window's thread did
// not answer from the action until it settled.
long Watched(const std::function<void()>& act, const std::function<bool()>& done, bool& ok) {
  WindowProbe probe;
  act();
  ok = SettleAfter(done) && ok;
  return probe.Stop();
}

// The almanac with long cells as a user meets it, each action's longest gap reported: opened (built,
// shown and painted), a click on a cell, a second click that opens its editor, a burst typed at the
// end of its text, Return, Save, the next year. The file holds `years` years of cells of about
// `cellBytes` bytes.
void BM_AlmanacLongCells(benchmark::State& state, int years, size_t cellBytes) {
  const size_t fileBytes = WriteAlmanacFile(years, cellBytes);
  const wxString typed = "spring rain ";
  std::map<std::string, double> gaps;
  bool ok = true;
  auto note = [&gaps](const char* action, long gap) { gaps[action] += static_cast<double>(gap); };
  for (auto _ : state) {
    state.PauseTiming();
    WriteAlmanacFile(years, cellBytes);
    state.ResumeTiming();
    P_Saijiki* almanac = nullptr;
    bool painted = false;
    note("open_gap_ms", Watched(
                            [&] {
                              almanac = new P_Saijiki(g_mainFrame);
                              almanac->m_grid->GetGridWindow()->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
                                painted = true;
                                event.Skip();
                              });
                              almanac->Show();
                            },
                            [&] { return painted; }, ok));
    wxGrid* grid = almanac->m_grid;
    const int row = 2;
    const int column = 1;
    const wxString before = grid->GetCellValue(row, column);
    const wxPoint cell =
        grid->GetGridWindow()->ClientToScreen(grid->CellToRect(row, column).GetTopLeft() + wxPoint(8, 8));
    UserHands user;
    user.Do(wxString::Format("mousemove %d %d", cell.x, cell.y).ToStdString());
    RunEventLoopFor(5000, [&] { return wxGetMousePosition() == cell; });
    note("click_gap_ms", Watched([&] { user.Do("click 1"); },
                                 [&] { return grid->GetGridCursorRow() == row && grid->GetGridCursorCol() == column; },
                                 ok));
    // A click on the cell under the cursor opens its editor, its text selected.
    RunEventLoopFor(600);  // not a double click
    note("edit_gap_ms", Watched([&] { user.Do("click 1"); }, [&] { return grid->IsCellEditControlShown(); }, ok));
    auto editorField = [grid, row, column] {
      wxGridCellEditor* editor = grid->GetCellEditor(row, column);
      auto* field = static_cast<wxTextCtrl*>(editor->GetControl());
      editor->DecRef();
      return field;
    };
    auto editorText = [&editorField] { return editorField()->GetValue(); };
    // The editor opens with its text selected: the user puts the caret after it.
    editorField()->SetInsertionPointEnd();
    note("type_gap_ms", Watched([&] { user.Do("type --delay 40 '" + typed.ToStdString() + "'"); },
                                [&] { return grid->IsCellEditControlShown() && editorText() == before + typed; }, ok));
    note("return_gap_ms",
         Watched([&] { user.Do("key Return"); },
                 [&] { return !grid->IsCellEditControlShown() && grid->GetCellValue(row, column) == before + typed; },
                 ok));
    const auto tool = [almanac](long id) { almanac->m_toolBar->OnLeftClick(static_cast<int>(id), false); };
    note("save_gap_ms", Watched([&] { tool(P_Saijiki::ID_TOOL_SAVE); },
                                [&] { return almanac->m_statusBar->GetStatusText(0) == "Save completed"; }, ok));
    const int startYear = almanac->m_startDate.GetYear();
    note("next_year_gap_ms", Watched([&] { tool(P_Saijiki::ID_TOOL_NEXT_YEAR); },
                                     [&] { return almanac->m_startDate.GetYear() == startYear + 1; }, ok));
    state.PauseTiming();
    almanac->Destroy();
    RunEventLoopFor(200);
    state.ResumeTiming();
  }
  if (!ok) state.SkipWithError("an action of the almanac did not come to its end");
  for (const auto& [name, sum] : gaps) state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
  wxRemoveFile("kestrum/saijiki.dat");
}

// ---- one opening, timed by hand ----

// The peak resident size of the process so far (VmHWM), in MiB.
double ProcessPeakMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Handles events until the condition holds, for at most 20 s.
bool HandleEventsUntil(const std::function<bool()>& done) {
  wxStopWatch watch;
  while (!done() && watch.Time() < 20000) {
    wxTheApp->Yield(true);
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(1);
  }
  return done();
}

// A window from its command to its first paint: built (settings, records, contents), shown, and
// the first paint of the watched part handled once the window holds what it opens on (a viewer's
// records are read beside the windows: its panes paint nothing before); -1 when it never painted.
// Meanwhile the window probe notes the longest the window's thread did not answer.
template <class Viewer>
double MillisecondsToFirstPaint(const std::function<wxWindow*(Viewer*)>& watched,
                                const std::function<bool(Viewer*)>& holdsItsContents) {
  WindowProbe probe;
  wxStopWatch watch;
  auto* viewer = new Viewer(g_mainFrame);
  g_builtMilliseconds = watch.TimeInMicro().ToDouble() / 1000.0;
  bool drawn = false;
  watched(viewer)->Bind(wxEVT_PAINT, [&drawn, viewer, &holdsItsContents](wxPaintEvent& event) {
    if (holdsItsContents(viewer)) drawn = true;
    event.Skip();
  });
  viewer->Show();
  const bool painted = HandleEventsUntil([&drawn] { return drawn; });
  const double ms = watch.TimeInMicro().ToDouble() / 1000.0;
  g_longestGapMilliseconds = probe.Stop();
  return painted ? ms : -1;
}

// The engine road under a window: what it asks of the engine before it paints.
double MillisecondsOfEngineRoad(const std::string& window) {
  Index index;
  wxArrayString shown;
  wxStopWatch watch;
  if (window == "engine-diary") roads::OpenDiaryViewer(index, shown);
  if (window == "engine-toki") roads::OpenTokiViewer(index, shown);
  if (window == "engine-list") {
    const wxArrayString all = roads::LoadAllRecords(index);  // held, as the window holds it
  }
  return watch.TimeInMicro().ToDouble() / 1000.0;
}

// The CPU time of the process so far, in milliseconds (the display server's work is not in it).
double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

int OpenOnce(const std::string& window) {
  const double cpuBefore = ProcessCpuMilliseconds();
  // Under `valgrind --tool=callgrind --collect-atstart=no` only the timed opening is counted.
  TAVIMOR_PROFILE_TOGGLE();
  double ms = -2;
  if (window == "diary")
    ms = MillisecondsToFirstPaint<P_ViewDiary>([](P_ViewDiary* v) -> wxWindow* { return v->m_pane1; },
                                               [](P_ViewDiary* v) { return !v->Opening() && !v->m_pane1Html.empty(); });
  if (window == "toki")
    ms = MillisecondsToFirstPaint<P_ViewToki>([](P_ViewToki* v) -> wxWindow* { return v->m_pane1; },
                                              [](P_ViewToki* v) { return !v->Opening() && v->m_pagesLaidOut > 0; });
  if (window == "list")
    ms = MillisecondsToFirstPaint<P_ViewGridTextFileList>(
        [](P_ViewGridTextFileList* v) -> wxWindow* { return v->m_grid->GetGridWindow(); },
        [](P_ViewGridTextFileList*) { return true; });
  if (window.rfind("engine-", 0) == 0) ms = MillisecondsOfEngineRoad(window);
  TAVIMOR_PROFILE_TOGGLE();
  if (ms < -1) {
    std::fprintf(stderr, "tavimor-gridbench: no window %s\n", window.c_str());
    return 2;
  }
  const double cpu = ProcessCpuMilliseconds() - cpuBefore;
  std::printf("%s %d years: %.1f ms, CPU %.1f ms, process peak %.1f MiB, built in %.1f ms, longest gap %ld ms\n",
              window.c_str(), g_years, ms, cpu, ProcessPeakMiB(), g_builtMilliseconds, g_longestGapMilliseconds);
  std::fflush(stdout);
  wxStopWatch held;
  HandleEventsUntil([&held] { return held.Time() >= g_holdMilliseconds; });
  return ms < 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // This benchmark's own flags; the shared start reads the rest.
  int out = 1;
  std::string openOnce;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--hold_ms=", 10) == 0)
      g_holdMilliseconds = std::atoi(argv[i] + 10);
    else if (std::strncmp(argv[i], "--open=", 7) == 0)
      openOnce = argv[i] + 7;
    else
      argv[out++] = argv[i];
  }
  argc = out;
  if (const int failed = StartWindowBench(argc, argv, "tavimor-gridbench", g_years, g_root, g_manifest, g_mainFrame))
    return failed;
  if (!openOnce.empty()) {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    HandleEventsUntil([] { return g_mainFrame->IsShownOnScreen(); });
    wxTheApp->ProcessIdle();
    const int code = OpenOnce(openOnce);
    // The process ends here: the opened window and the toolkit are left to the system.
    std::fflush(stdout);
    std::_Exit(code);
  }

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
  benchmark::RegisterBenchmark("TokiPage20PicturesShown", BM_TokiPage20PicturesShown)->Unit(benchmark::kMillisecond);
  // Cells of about 3 KB in a file of 1.2 MB; cells of about 1 KB in a file of 24 MB; and, for the
  // window's own floor, the same actions on cells of a few words.
  benchmark::RegisterBenchmark("AlmanacLongCells_3KB", [](benchmark::State& state) {
    BM_AlmanacLongCells(state, 33, 3000);
  })->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("AlmanacLongCells_24MB", [](benchmark::State& state) {
    BM_AlmanacLongCells(state, 1900, 1050);
  })->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("AlmanacShortCells", [](benchmark::State& state) {
    BM_AlmanacLongCells(state, 7, 20);
  })->Unit(benchmark::kMillisecond)->Iterations(1);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetDayTableMode("Full");  // the diary as generated
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
