// The main frame's "Data Backup" and "Data Recovery" of the generated diary (30 years by default,
// its pictures among its files) with the window's thread watched: a run by hand under a display,
// not part of the tests. Each road runs the command as the main frame runs it, every question
// answered with its first choice, and reports the longest time the window's thread did not answer
// (`longest_gap_ms`, bench/WindowProbe.h) from the command until the work has ended and settled,
// and how long the work took (`work_ms`). The restore puts back the archive the backup road made
// of the same diary, so that every round restores the same files.
//
//   xvfb-run -a build/bench/tavimor-archivebench [--years=N] [--bench_root=DIR] [Google Benchmark flags]

#include "app/Backup.h"
#include "bench/WindowBench.h"
#include "bench/WindowProbe.h"
#include "engine/DiaryLock.h"
#include "engine/Index.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stopwatch.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

int g_years = 30;
std::string g_root = "/tmp/tavimor-bench";
diarygen::Manifest g_manifest;
wxFrame* g_mainFrame = nullptr;

// How long the event loop is watched after the work has ended.
const int kSettleMilliseconds = 1000;
// How long a command may run before the round is given up.
const int kMostWorkMilliseconds = 600000;

wxString BackupFolder() { return wxString::FromUTF8(g_root + "/backups-years" + std::to_string(g_years)); }

// The archives the backup folder holds.
wxArrayString Archives() {
  wxArrayString found;
  if (wxDirExists(BackupFolder())) wxDir::GetAllFiles(BackupFolder(), &found, wxEmptyString, wxDIR_FILES);
  return found;
}

struct Round {
  long longestGap = 0;
  long workMilliseconds = 0;
  bool succeeded = false;
};

// Runs a command as the main frame does, from the user's choice until it has ended, the window's
// thread watched meanwhile. The command's end may come through the event loop (the archiver's end
// is polled there) or before the command returns.
Round Watch(const std::function<bool(const ArchiveCallbacks&)>& start) {
  struct Ended {
    bool ended = false;
    bool succeeded = false;
  };
  auto ended = std::make_shared<Ended>();
  ArchiveCallbacks callbacks;
  callbacks.finished = [ended](bool succeeded) {
    ended->ended = true;
    ended->succeeded = succeeded;
  };
  Round round;
  const AnswerEveryDialog answers;
  WindowProbe probe;
  wxStopWatch clock;
  if (start(callbacks)) RunEventLoopFor(kMostWorkMilliseconds, [ended] { return ended->ended; });
  round.workMilliseconds = clock.Time();
  RunEventLoopFor(kSettleMilliseconds);
  round.longestGap = probe.Stop();
  round.succeeded = ended->ended && ended->succeeded;
  return round;
}

void Report(benchmark::State& state, long gaps, long work, double succeeded) {
  state.counters["longest_gap_ms"] = benchmark::Counter(static_cast<double>(gaps), benchmark::Counter::kAvgIterations);
  state.counters["work_ms"] = benchmark::Counter(static_cast<double>(work), benchmark::Counter::kAvgIterations);
  state.counters["succeeded"] = benchmark::Counter(succeeded, benchmark::Counter::kAvgIterations);
}

// "Data Backup" into a backup folder of the benchmark's own, emptied before each round.
void BM_Backup(benchmark::State& state) {
  long gaps = 0, work = 0;
  double succeeded = 0;
  for (auto _ : state) {
    for (const wxString& archive : Archives()) wxRemoveFile(archive);
    const Round round = Watch([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(g_mainFrame, callbacks); });
    gaps += round.longestGap;
    work += round.workMilliseconds;
    succeeded += round.succeeded && Archives().size() == 1 ? 1 : 0;
  }
  Report(state, gaps, work, succeeded);
}

// "Data Recovery" of the archive the backup road left (made first when there is none).
void BM_Restore(benchmark::State& state) {
  if (Archives().size() != 1) {
    for (const wxString& archive : Archives()) wxRemoveFile(archive);
    Watch([](const ArchiveCallbacks& callbacks) { return StartDiaryBackup(g_mainFrame, callbacks); });
  }
  if (Archives().size() != 1) {
    state.SkipWithError("no archive of the diary could be made");
    return;
  }
  const wxString archive = Archives()[0];
  long gaps = 0, work = 0;
  double succeeded = 0;
  for (auto _ : state) {
    const Round round =
        Watch([&archive](const ArchiveCallbacks& callbacks) { return RestoreDiaryFrom(archive, g_mainFrame, callbacks); });
    gaps += round.longestGap;
    work += round.workMilliseconds;
    succeeded += round.succeeded ? 1 : 0;
  }
  Report(state, gaps, work, succeeded);
}

}  // namespace

int main(int argc, char** argv) {
  if (const int failed =
          StartWindowBench(argc, argv, "tavimor-archivebench", g_years, g_root, g_manifest, g_mainFrame))
    return failed;
  // As the program does at start: the diary open is locked by this process.
  Index index;
  DiaryLock::OfOpenDiary().Take(index.m_diaryDir);
  std::filesystem::create_directories(std::string(BackupFolder().utf8_str()));
  wxArrayString settings;
  settings.Add("GEN_BACKUP_DIR=" + BackupFolder());
  settings.Add("GEN_ZIPTYPE=zip");
  if (!index.SaveSettings(settings)) {
    std::fprintf(stderr, "tavimor-archivebench: the backup folder could not be set\n");
    return 1;
  }
  // One round each: a round of 30 years takes many seconds.
  benchmark::RegisterBenchmark("Backup", BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("Restore", BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DiaryLock::OfOpenDiary().Release();
  g_mainFrame->Destroy();
  wxEntryCleanup();
  return 0;
}
