// tavimor-bench: times the engine through the facade `Index`, as the windows call it, on generated
// diaries of 1, 10 and 30 years, and prints the peak memory of loading all records.
//
//   tavimor-bench [--diaries=1,10,30] [--bench_root=DIR] [--seed=N] [Google Benchmark flags]
//
// The diaries are generated once into DIR (default /tmp/tavimor-bench) and reused while their
// manifest matches. Every timed action checks its result (record counts, search hits) against the
// manifest; a mismatch marks the benchmark as failed and the program exits with status 1.

#include "bench/DiaryGenerator.h"
#include "bench/WindowRoads.h"
#include "engine/Config.h"
#include "engine/Index.h"
#include "engine/LoadSave.h"
#include "engine/MonthBytes.h"
#include "engine/DiaryRecovery.h"
#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "engine/Platform.h"
#include "memo/MemoPictures.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/strconv.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Heap accounting: every operator new and delete of the program is counted, so the peak of the
// heap during one load can be read exactly (wxString and wxArrayString allocate through it).

namespace {
std::atomic<std::size_t> g_heapNow{0};
std::atomic<std::size_t> g_heapPeak{0};

void* CountedAlloc(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) return nullptr;
  const std::size_t now = g_heapNow.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) +
                          malloc_usable_size(p);
  std::size_t peak = g_heapPeak.load(std::memory_order_relaxed);
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return p;
}

void CountedFree(void* p) {
  if (!p) return;
  g_heapNow.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }

namespace {

// ---------------------------------------------------------------------------------------------

struct Diary {
  int years = 0;
  std::string folder;  // program folder: current.cfg, kestrum/, share/tavimor (a link)
  diarygen::Manifest manifest;
  wxArrayString records;  // loaded once for the actions that start from a loaded viewer
};

struct LoadMemory {
  int years = 0;
  int records = 0;
  double fileMiB = 0;
  double heapPeakMiB = 0;
  double heapKeptMiB = 0;
  double rssPeakMiB = -1;  // -1: the peak resident size could not be reset on this system
};

std::vector<std::unique_ptr<Diary>> g_diaries;
std::vector<LoadMemory> g_loadMemory;
int g_failures = 0;

constexpr double kMiB = 1024.0 * 1024.0;

void Fail(benchmark::State& state, const std::string& what) {
  ++g_failures;
  state.SkipWithError(what.c_str());
}

void Enter(const Diary& diary) { wxSetWorkingDirectory(wxString::FromUTF8(diary.folder)); }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::atol(line.c_str() + n + 1);
  return -1;
}

// Sets the peak resident size back to the present one (Linux "clear_refs" value 5).
bool ResetPeakRss() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

double DataMiB(const Diary& diary) {
  std::error_code ec;
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(diary.folder) / "kestrum" / "data", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") bytes += entry.file_size();
  return static_cast<double>(bytes) / kMiB;
}

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

// ---------------------------------------------------------------------------------------------
// The timed actions.

void BM_LoadAllRecords(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  std::size_t count = 0;
  for (auto _ : state) {
    const wxArrayString records = roads::LoadAllRecords(index);
    count = records.size();
  }
  if (count != static_cast<std::size_t>(diary->manifest.records))
    return Fail(state, "loaded " + std::to_string(count) + " records, expected " +
                           std::to_string(diary->manifest.records));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
  state.counters["records"] = static_cast<double>(count);

  // One more load, alone, for its memory.
  LoadMemory memory;
  memory.years = diary->years;
  memory.records = static_cast<int>(count);
  memory.fileMiB = DataMiB(*diary);
  malloc_trim(0);
  const bool rssReset = ResetPeakRss();
  const long rssBefore = StatusKiB("VmRSS");
  const std::size_t heapBefore = g_heapNow.load();
  g_heapPeak.store(heapBefore);
  {
    const wxArrayString records = roads::LoadAllRecords(index);
    memory.heapKeptMiB = static_cast<double>(g_heapNow.load() - heapBefore) / kMiB;
    memory.heapPeakMiB = static_cast<double>(g_heapPeak.load() - heapBefore) / kMiB;
    const long rssPeak = StatusKiB("VmHWM");
    if (rssReset && rssBefore >= 0 && rssPeak >= rssBefore)
      memory.rssPeakMiB = static_cast<double>(rssPeak - rssBefore) / 1024.0;
  }
  state.counters["heap_peak_MiB"] = memory.heapPeakMiB;
  state.counters["files_MiB"] = memory.fileMiB;
  // Google Benchmark may run this function more than once; keep the last figures per diary.
  for (auto& m : g_loadMemory)
    if (m.years == memory.years) return void(m = memory);
  g_loadMemory.push_back(memory);
}

void BM_SimpleSearch(benchmark::State& state, Diary* diary, std::string role) {
  Enter(*diary);
  Index index;
  const diarygen::PlantedWord* word = diary->manifest.Word(role);
  if (!word) return Fail(state, "no planted word " + role);
  std::size_t hits = 0;
  for (auto _ : state) hits = roads::SimpleSearch(index, diary->records, Utf8(word->word)).size();
  if (hits != static_cast<std::size_t>(word->hits))
    return Fail(state, word->word + ": " + std::to_string(hits) + " hits, expected " + std::to_string(word->hits));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(diary->records.size()));
  state.counters["hits"] = static_cast<double>(hits);
}

void BM_SearchCondition(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  const wxString condition = Utf8(diary->manifest.ConditionText());
  std::size_t hits = 0;
  for (auto _ : state) hits = roads::ApplyCondition(index, diary->records, condition).size();
  if (hits != static_cast<std::size_t>(diary->manifest.conditionHits))
    return Fail(state, "condition: " + std::to_string(hits) + " hits, expected " +
                           std::to_string(diary->manifest.conditionHits));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(diary->records.size()));
  state.counters["hits"] = static_cast<double>(hits);
}

// The `count` newest records of the diary (all of them when it has fewer).
wxArrayString Newest(const Diary& diary, std::size_t count) {
  wxArrayString newest;
  const std::size_t n = diary.records.size();
  for (std::size_t i = n > count ? n - count : 0; i < n; ++i) newest.Add(diary.records[i]);
  return newest;
}

// A page of the `count` newest records, built by `build(index, records, viewLines)`.
template <typename Build>
void BM_NewestPage(benchmark::State& state, Diary* diary, std::size_t count, Build build) {
  Enter(*diary);
  Index index;
  const wxArrayString viewLines = roads::ViewLines(index);
  const wxArrayString newest = Newest(*diary, count);
  std::size_t length = 0;
  for (auto _ : state) length = build(index, newest, viewLines).length();
  if (length == 0) return Fail(state, "empty page");
  state.counters["records"] = static_cast<double>(newest.size());
  state.counters["page_chars"] = static_cast<double>(length);
}

void BM_TokiPage(benchmark::State& state, Diary* diary) {
  BM_NewestPage(state, diary, 10, [](Index& index, const wxArrayString& records, const wxArrayString& lines) {
    return roads::BuildTokiPage(index, records, lines);
  });
}

void BM_DiaryPage(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  const wxArrayString viewLines = roads::ViewLines(index);
  const wxArrayString day = roads::RecordsOfDate(diary->records, Utf8(diary->manifest.newestDate));
  if (day.size() != static_cast<std::size_t>(diary->manifest.newestDateRecords))
    return Fail(state, "records of the newest date: " + std::to_string(day.size()));
  std::size_t length = 0;
  for (auto _ : state) length = roads::BuildDiaryPage(index, day, viewLines).length();
  if (length == 0) return Fail(state, "empty diary page");
  state.counters["records"] = static_cast<double>(day.size());
  state.counters["page_chars"] = static_cast<double>(length);
}

void BM_DiaryViewerOpen(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  wxArrayString shown;
  std::size_t length = 0;
  for (auto _ : state) {
    shown.clear();
    length = roads::OpenDiaryViewer(index, shown).length();
  }
  if (length == 0 || shown.size() != static_cast<std::size_t>(diary->manifest.newestDateRecords))
    return Fail(state, "records on the newest page: " + std::to_string(shown.size()));
  // One more opening, alone, for its heap peak.
  malloc_trim(0);
  const std::size_t heapBefore = g_heapNow.load();
  g_heapPeak.store(heapBefore);
  roads::OpenDiaryViewer(index, shown);
  state.counters["heap_peak_MiB"] = static_cast<double>(g_heapPeak.load() - heapBefore) / kMiB;
  state.counters["records"] = static_cast<double>(diary->records.size());
}

void BM_TokiViewerOpen(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  wxArrayString shown;
  std::size_t length = 0;
  for (auto _ : state) length = roads::OpenTokiViewer(index, shown).length();
  if (length == 0 || shown.empty() || shown.back() != diary->records.back())
    return Fail(state, "the latest page does not end with the newest record");
  malloc_trim(0);
  const std::size_t heapBefore = g_heapNow.load();
  g_heapPeak.store(heapBefore);
  roads::OpenTokiViewer(index, shown);
  state.counters["heap_peak_MiB"] = static_cast<double>(g_heapPeak.load() - heapBefore) / kMiB;
  state.counters["records"] = static_cast<double>(diary->records.size());
}

void BM_SaveNewRecord(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  const int year = diary->manifest.lastYear;
  static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
  const wxDateTime day(15, wxDateTime::Dec, year);
  const wxString time = wxString::Format(wxT("%04d/12/15 (%s) 12:34:56"), year,
                                         Utf8(kWeekdays[static_cast<int>(day.GetWeekDay())]));
  const wxString text = Utf8("ベンチマークの新しい記録。\bsaved by the benchmark.");
  const fs::path monthFile = fs::path(diary->folder) / "kestrum" / "data" / std::to_string(year) /
                             (std::to_string(year) + "12.txt");
  const fs::path settingsFile = fs::path(diary->folder) / "kestrum" / "kestrum.cfg";
  const std::string monthBefore = ReadBytes(monthFile), settingsBefore = ReadBytes(settingsFile);

  bool checked = false;
  for (auto _ : state) {
    const wxString line = roads::SaveNewRecord(index, time, wxT("bench"), text);
    state.PauseTiming();
    if (!checked) {
      wxString stored;
      if (line.empty() || !index.FindRecordLine(line, stored) || stored != line) {
        state.ResumeTiming();
        WriteBytes(monthFile, monthBefore);
        WriteBytes(settingsFile, settingsBefore);
        return Fail(state, "the new record was not stored");
      }
      checked = true;
    }
    WriteBytes(monthFile, monthBefore);
    WriteBytes(settingsFile, settingsBefore);
    state.ResumeTiming();
  }
}

void BM_ChangeRecord(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  const std::size_t n = diary->records.size();
  const wxString stored = diary->records[n > 20 ? n - 20 : 0];
  const wxString original = index.GetRecordField(stored, wxT("diary"));
  // The picture is staged once, as the window stages it when the record is handed over.
  const roads::HeldRecord changed = roads::HoldRecord(index, stored, original + Utf8("（追記）"), wxT("bench_memo"));
  roads::HeldRecord restored = changed;
  restored.content.diary = original;
  bool toggle = false, ok = true;
  for (auto _ : state) {
    toggle = !toggle;
    ok = roads::ChangeRecord(index, toggle ? changed : restored) && ok;
  }
  if (toggle) roads::ChangeRecord(index, restored);
  if (!ok) return Fail(state, "the stored record was not found");
}

// A Toki page of the 20 newest records that have a picture: the page builder reads each picture's
// size to fit it.
void BM_TokiPage20Pictures(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  const wxArrayString viewLines = roads::ViewLines(index);
  const wxArrayString records = roads::NewestWithPictures(index, diary->records, 20);
  if (records.size() != 20) return Fail(state, "fewer than 20 records with pictures");
  std::size_t length = 0;
  for (auto _ : state) length = roads::BuildTokiPage(index, records, viewLines).length();
  if (length == 0) return Fail(state, "empty page");
  state.counters["page_chars"] = static_cast<double>(length);
}

// The memo window showing the newest stored record that has a picture (its display picture's size,
// both pictures fitted into the photo field, the original staged).
void BM_MemoPictureLoad(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  const wxArrayString newest = roads::NewestWithPictures(index, diary->records, 1);
  if (newest.empty()) return Fail(state, "no record with a picture");
  bool ok = true;
  for (auto _ : state) ok = roads::ShowRecordPicture(index, newest[0], wxT("bench_memo_picture")) && ok;
  index.ClearStagedImages(wxT("bench_memo_picture"));
  if (!ok) return Fail(state, "the record's pictures did not show");
}

// The memo window given a camera picture (a JPEG of 1600 x 1200, made once beside the diary): it is
// fitted into the photo field and staged.
void BM_MemoPicturePick(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  const wxString photo = Utf8((fs::path(diary->folder) / "bench_photo.jpg").string());
  if (!wxFileExists(photo)) {
    wxImage picture(1600, 1200);
    unsigned char* rgb = picture.GetData();
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 1600; ++x, rgb += 3) {
        rgb[0] = static_cast<unsigned char>(x / 7 + y / 11);
        rgb[1] = static_cast<unsigned char>((x * y) / 4096);
        rgb[2] = static_cast<unsigned char>(y / 5 + ((x ^ y) & 15));
      }
    if (!picture.SaveFile(photo, wxBITMAP_TYPE_JPEG)) return Fail(state, "cannot write the photo");
  }
  Index index;
  bool ok = true;
  for (auto _ : state) {
    wxImage shown;
    ok = StagePicture(index, photo, wxT("bench_memo_pick"), shown) && ok;
  }
  index.ClearStagedImages(wxT("bench_memo_pick"));
  if (!ok) return Fail(state, "the photo was not staged");
}

// The native floor: plain C++ reading every month file of the diary and splitting it into records
// and each record into its fields, keeping the records as strings (what any diary program must do
// at least). Returns the number of records.
std::vector<fs::path> MonthFiles(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(folder) / "kestrum" / "data", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::size_t FloorLoad(const std::vector<fs::path>& files, std::vector<std::string>& records, std::size_t& fields) {
  records.clear();
  fields = 0;
  std::string bytes;
  for (const fs::path& file : files) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) continue;
    std::fseek(in, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(in)));
    std::fseek(in, 0, SEEK_SET);
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), in));
    std::fclose(in);
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find('\n', start);
      if (end == std::string::npos) end = bytes.size();
      if (end > start) {
        records.emplace_back(bytes, start, end - start);
        fields += 1 + static_cast<std::size_t>(std::count(records.back().begin(), records.back().end(), '\a'));
      }
      start = end + 1;
    }
  }
  return records.size();
}

void BM_Floor(benchmark::State& state, Diary* diary) {
  const std::vector<fs::path> files = MonthFiles(diary->folder);
  std::size_t count = 0, fields = 0;
  for (auto _ : state) {
    std::vector<std::string> records;
    count = FloorLoad(files, records, fields);
  }
  if (count != static_cast<std::size_t>(diary->manifest.records))
    return Fail(state, "the floor read " + std::to_string(count) + " records");
  state.counters["records"] = static_cast<double>(count);
}

// The floor of a search on loaded records: every record's text read once from end to end (a
// character looked for that no record holds), nothing else. What it takes from 10 to 30 years is
// what reading that much memory takes on this machine.
void BM_ScanFloor(benchmark::State& state, Diary* diary) {
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const wxString& record : diary->records)
      found += wmemchr(record.wx_str(), wchar_t(0x0001), record.length()) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  if (found != 0) return Fail(state, "the scan found a character no record holds");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(diary->records.size()));
}

// Runs a command through the shell; its status, or -1 when it could not be run.
int RunCommand(const std::string& command) { return std::system(command.c_str()); }

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool HaveGrep() { return RunCommand("command -v grep >/dev/null 2>&1") == 0; }

// Runs grep (found on PATH, no shell between) with its output thrown away; its exit status.
int RunGrep(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("grep"));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// grep over the same month files, as a process: the reference time of a word search (counting the
// matching lines of every month file, which are the records holding the word).
void BM_Grep(benchmark::State& state, Diary* diary, std::string role) {
  const diarygen::PlantedWord* word = diary->manifest.Word(role);
  if (!word) return Fail(state, "no planted word " + role);
  if (!HaveGrep()) return state.SkipWithError("grep is not installed: no reference row");
  const std::vector<std::string> arguments = {"-r", "-F", "-c", "--include=*.txt", "-e", word->word,
                                              (fs::path(diary->folder) / "kestrum" / "data").string()};
  for (auto _ : state)
    if (RunGrep(arguments) < 0) return Fail(state, "grep could not be run");
}

// The path of this program, for the child processes of the whole-process rows.
std::string g_self;

// One child process that starts, loads the diary once (the engine's way or the floor's) and ends;
// it prints the time of the load itself and its peak resident size.
struct ChildLoad {
  double processMs = 0, loadMs = 0, peakMiB = 0;
  long records = -1;
};

bool RunChildLoad(const Diary& diary, const char* kind, ChildLoad& result) {
  const std::string command = Quoted(g_self) + " --child_load=" + kind + " --bench_root=" + Quoted(diary.folder);
  const auto start = std::chrono::steady_clock::now();
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = pclose(pipe);
  result.processMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return read && status == 0 && std::sscanf(line, "%ld %lf %lf", &result.records, &result.loadMs, &result.peakMiB) == 3;
}

// The child's side: prints "<records> <load ms> <peak resident MiB>".
int ChildLoadMain(const std::string& kind, const std::string& folder) {
  platform::KeepFreedMemory();  // as the program does at start
  const auto start = std::chrono::steady_clock::now();
  long records = 0;
  if (kind == "floor") {
    std::vector<std::string> lines;
    std::size_t fields = 0;
    records = static_cast<long>(FloorLoad(MonthFiles(folder), lines, fields));
  } else {
    wxInitializer wx;
    if (!wx.IsOk()) return 1;
    wxSetWorkingDirectory(wxString::FromUTF8(folder));
    Index index;
    records = static_cast<long>(roads::LoadAllRecords(index).size());
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld %.3f %.1f\n", records, ms, static_cast<double>(StatusKiB("VmHWM")) / 1024.0);
  return 0;
}

void BM_ProcessLoad(benchmark::State& state, Diary* diary, const char* kind) {
  ChildLoad child;
  double loadMs = 0, peakMiB = 0;
  for (auto _ : state) {
    if (!RunChildLoad(*diary, kind, child)) return Fail(state, std::string("the ") + kind + " child did not load");
    state.SetIterationTime(child.processMs / 1000.0);
    loadMs += child.loadMs;
    peakMiB = std::max(peakMiB, child.peakMiB);
  }
  if (child.records != diary->manifest.records)
    return Fail(state, std::string("the ") + kind + " child loaded " + std::to_string(child.records) + " records");
  state.counters["first_load_ms"] = loadMs / static_cast<double>(state.iterations());
  state.counters["peak_RSS_MiB"] = peakMiB;
}

// A multi viewer page of the 1000 newest records.
void BM_MultiPage1000(benchmark::State& state, Diary* diary) {
  BM_NewestPage(state, diary, 1000, [](Index& index, const wxArrayString& records, const wxArrayString& lines) {
    return index.BuildMultiTokiPage(records, lines, wxT("D"));
  });
}

// One call per record, through the facade (which follows current.cfg at every call) or on one
// engine object; the difference is the cost of a facade call. `call` answers a text for a record.
template <typename FacadeCall, typename ObjectCall>
void PerRecordCalls(benchmark::State& state, Diary* diary, bool facade, FacadeCall viaIndex, ObjectCall viaObject) {
  Enter(*diary);
  Index index;
  const Config config;
  std::size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const wxString& record : diary->records)
      total += (facade ? viaIndex(index, record) : viaObject(config, record)).length();
  }
  benchmark::DoNotOptimize(total);
  // Seconds per call (shown with an SI prefix, "u" for microseconds).
  state.counters["per_call"] = benchmark::Counter(static_cast<double>(diary->records.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

// One field of every record (a call that reads no file).
void BM_FieldOfEveryRecord(benchmark::State& state, Diary* diary, bool facade) {
  PerRecordCalls(
      state, diary, facade, [](Index& i, const wxString& r) { return i.GetRecordField(r, wxT("theme")); },
      [](const Config& c, const wxString& r) { return c.GetRecordField(r, wxT("theme")); });
}

// The language setting once per record, as a page asks for it in every record header (both read
// the settings file only when it changed).
void BM_SettingPerRecord(benchmark::State& state, Diary* diary, bool facade) {
  PerRecordCalls(
      state, diary, facade, [](Index& i, const wxString&) { return i.GetLanguage(); },
      [](const Config& c, const wxString&) { return c.GetLanguage(); });
}

// A path of the diary once per record, as the edit frame and the memo window ask for a month
// file's or a picture's folder (a call that depends on current.cfg but reads no file of its own).
void BM_PathPerRecord(benchmark::State& state, Diary* diary, bool facade) {
  PerRecordCalls(
      state, diary, facade, [](Index& i, const wxString&) { return i.GetMonthFilePath(wxT("202512.txt")); },
      [](const Config& c, const wxString&) { return c.GetMonthFilePath(wxT("202512.txt")); });
}

void BM_ExportLoad(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  const wxArrayString monthFiles = index.GetMonthFileNames(index.LoadSettings());
  std::size_t count = 0;
  for (auto _ : state) count = roads::ExportRecordsOfMainFrame(index, monthFiles).size();
  if (count != diary->records.size()) return Fail(state, "the export was handed " + std::to_string(count) + " records");
}

void BM_ExportPreview20(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  std::size_t length = 0;
  for (auto _ : state) length = roads::ExportPreview20(diary->records).length();
  if (length == 0) return Fail(state, "empty preview");
  state.counters["preview_chars"] = static_cast<double>(length);
}

void BM_ExportAll(benchmark::State& state, Diary* diary, const char* format) {
  Enter(*diary);
  Index index;
  const fs::path out = fs::path(diary->folder) / "export" / (std::string(format) + ".out");
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  bool written = true;
  for (auto _ : state) written = roads::ExportAll(index, diary->records, format, out.string()) && written;
  if (!written) return Fail(state, std::string(format) + " export not written");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(diary->records.size()));
  state.counters["file_MiB"] = static_cast<double>(fs::file_size(out, ec)) / kMiB;
}

// The import dialog's "Import" of the whole diary exported in the native format, into an empty
// diary (a program folder of its own beside the diary's files). The empty diary is made again
// before every iteration, untimed.
void BM_Import(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  const fs::path source = fs::path(diary->folder) / "export" / "import-source.txt";
  std::error_code ec;
  fs::create_directories(source.parent_path(), ec);
  {
    Index index;
    if (!roads::ExportAll(index, diary->records, wxT("Tavimor-Format"), source.string()))
      return Fail(state, "the diary was not exported for the import");
  }
  const fs::path target = fs::path(diary->folder) / "import-target";
  fs::remove_all(target, ec);
  fs::create_directories(target, ec);
  wxSetWorkingDirectory(wxString::FromUTF8(target.string()));
  if (!Index().CreateNewDiary(wxString::FromUTF8(target.string())))
    return Fail(state, "no empty diary to import into");
  const fs::path settingsFile = target / "kestrum" / "kestrum.cfg", data = target / "kestrum" / "data";
  const std::string emptySettings = ReadBytes(settingsFile);
  Index index;
  int stored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(data, ec);
    fs::create_directory(data, ec);
    WriteBytes(settingsFile, emptySettings);
    state.ResumeTiming();
    stored = roads::ImportFile(index, wxString::FromUTF8(source.string()), wxT("Tavimor-Format"));
  }
  const std::size_t loaded = roads::LoadAllRecords(index).size();
  Enter(*diary);
  if (stored != diary->manifest.records || loaded != diary->records.size())
    return Fail(state, "imported " + std::to_string(stored) + " records, loaded " + std::to_string(loaded) +
                           " of " + std::to_string(diary->manifest.records));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stored));
  state.counters["records"] = static_cast<double>(stored);
}

// ---------------------------------------------------------------------------------------------

// What a start moved aside into kept folders of the diary (kept_<name>, and the kept copies'
// kept_files_<stamp> with their paths in the diary inside) goes back where it stood.
void PutKeptAsideBack(const fs::path& diary) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(diary, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("kept_files_", 0) == 0) {
      for (const fs::directory_entry& file : fs::recursive_directory_iterator(entry.path(), ignored))
        if (file.is_regular_file()) fs::rename(file.path(), diary / fs::relative(file.path(), entry.path()), ignored);
      fs::remove_all(entry.path(), ignored);
    } else if (name.rfind("kept_", 0) == 0) {
      fs::rename(entry.path(), diary / name.substr(5), ignored);
    }
  }
}

// The leftovers a start looks at in a diary folder (recovery::RecoverDiary), in a small diary of its own (`<root>/planted`): with nothing left
// there, and with the planted staging folders and kept copies of the largest kinds — a plan of
// 100,000 lines, a plan of 50 MB, a plan of one 50 MB line, a links list of 50 MB, a note of 50 MB
// under a token without this installation's mark. Each is told and moved aside as it is; they go
// back between runs, outside the time, so that every run finds them.
void BM_RecoverAtStart(benchmark::State& state, const std::string& root, bool planted) {
  const fs::path program = fs::path(root) / (planted ? "planted" : "clean");
  const fs::path diary = program / "kestrum";
  std::error_code ignored;
  if (!fs::exists(diary / "data/2024/202401.txt")) {
    fs::create_directories(diary / "data/2024/img", ignored);
    std::ofstream(diary / "data/2024/202401.txt") << "a month\n";
    std::ofstream(diary / "kestrum.cfg") << "settings\n";
    if (planted) {
      const std::string line = "F data/2024/img/20240101_123456_1_org.jpg\n";
      std::string lines;
      for (int i = 0; i < 100000; ++i) lines += line;
      std::string fifty;
      while (fifty.size() < 50u * 1024 * 1024) fifty += line;
      const std::string oneLine = "F " + std::string(50u * 1024 * 1024, 'a') + "\n";
      const std::pair<const char*, const std::string*> plans[] = {
          {"edit_save_20250101_000001/commit.plan", &lines}, {"edit_save_20250101_000002/commit.plan", &fifty},
          {"edit_save_20250101_000003/commit.plan", &oneLine}, {"restore_20250101_000001/restore.links", &fifty}};
      for (const auto& [file, bytes] : plans) {
        const fs::path path = diary / file;
        fs::create_directories(path.parent_path(), ignored);
        std::ofstream(path.parent_path() / (path.stem().string() + ".mark")) << "m\n";
        std::ofstream(path, std::ios::binary) << *bytes;
      }
      std::ofstream(diary / "data/2024/.202401.txt.tavimor-Ab12Z9Ab12Z9.kept") << "planted\n";
      std::ofstream(diary / "data/2024/.replaced.tavimor-Ab12Z9Ab12Z9.note", std::ios::binary) << fifty;
    }
  }
  wxSetWorkingDirectory(wxString::FromUTF8(program.string()));
  const wxString diaryDir = wxString::FromUTF8(diary.string());
  for (auto _ : state) {
    const recovery::Report report = recovery::RecoverDiary(diaryDir);
    // Planted, they are all told in one message, one entry each, and none is offered back.
    const size_t told = report.messages.empty() ? 0 : report.messages[0].entries.size();
    if (report.messages.size() != (planted ? 1u : 0u) || told != (planted ? 6u : 0u) || !report.offered.empty())
      Fail(state, "the planted leftovers were not all moved aside as they are");
    if (planted) {
      state.PauseTiming();
      PutKeptAsideBack(diary);
      state.ResumeTiming();
    }
  }
}

// A diary of its own (`<root>/largemonth`) whose one month is a damaged or hostile file of 50 MB:
// 1,000,000 short record lines. Returns its program folder and the month's bytes.
bool PrepareLargeMonth(const Diary& source, const std::string& root, std::string& folder, std::string& month) {
  const fs::path program = fs::path(root) / "largemonth";
  folder = program.string();
  const fs::path monthFile = program / "kestrum" / "data" / "2024" / "202401.txt";
  std::error_code ec;
  month.clear();
  month.reserve(56u * 1000 * 1000);
  char line[128];
  for (int i = 0; i < 1000000; ++i) {
    const int second = i * 2;  // one record every two seconds: 23 days of January
    const int day = 1 + second / 86400;
    std::snprintf(line, sizeof line, "5\a%d\a2024/01/%02d (Mon) %02d:%02d:%02d\a\a\ashort %d\a\aL\a\a\a\a\n", i + 1, day,
                  second % 86400 / 3600, second % 3600 / 60, second % 60, i);
    month += line;
  }
  if (ReadBytes(monthFile) != month) {
    fs::create_directories(monthFile.parent_path() / "img", ec);
    std::istringstream settings(ReadBytes(fs::path(source.folder) / "kestrum" / "kestrum.cfg"));
    std::string kept;
    for (std::string text; std::getline(settings, text);)
      if (text.rfind("GEN_DATA_FILE=", 0) != 0) kept += text + "\n";
    WriteBytes(program / "kestrum" / "kestrum.cfg", kept + "GEN_DATA_FILE=202401.txt\n");
    WriteBytes(monthFile, month);
    WriteBytes(program / "current.cfg", (program / "kestrum" / "kestrum.cfg").string());
  }
  const fs::path share = program / "share" / "tavimor";
  if (!fs::exists(share, ec)) {
    fs::create_directories(program / "share", ec);
    fs::create_directory_symlink(TAVIMOR_BUILT_SHARE, share, ec);
  }
  return fs::exists(monthFile, ec);
}

// Writes into that month as the windows do, for the heap a write holds beyond what the window held
// before it: the memo window's new record (`edit` false), or the edit frame's save of the month
// with one cell changed (its grid's rows and the month's lines read before, as the frame holds
// them). The month is put back between runs, outside the time.
void BM_LargeMonth(benchmark::State& state, const std::string& root, bool edit) {
  std::string folder;
  std::string month;
  if (g_diaries.empty() || !PrepareLargeMonth(*g_diaries.front(), root, folder, month))
    return Fail(state, "the large month could not be written");
  const fs::path monthFile = fs::path(folder) / "kestrum" / "data" / "2024" / "202401.txt";
  wxSetWorkingDirectory(wxString::FromUTF8(folder));
  Index index;
  double peak = 0;
  bool ok = true;
  for (auto _ : state) {
    state.PauseTiming();
    WriteBytes(monthFile, month);
    roads::EditGrid grid;
    wxArrayString periodFiles;
    edit::MonthIdentities read;
    if (edit) {
      grid = roads::LoadEditMonth(index, "202401.txt", periodFiles, read);
      grid.rows[500000][edit::kTheme] = "changed";
    }
    malloc_trim(0);
    const std::size_t heapBefore = g_heapNow.load();
    g_heapPeak.store(heapBefore);
    state.ResumeTiming();
    if (edit) {
      ok = roads::SaveEditPeriod(index, grid, "202401.txt", true, periodFiles, read) && ok;
    } else {
      ok = !roads::SaveNewRecord(index, "2024/01/31 (Wed) 12:00:00", "bench", "into a large month").empty() && ok;
    }
    state.PauseTiming();
    peak = std::max(peak, static_cast<double>(g_heapPeak.load() - heapBefore) / kMiB);
    state.ResumeTiming();
  }
  WriteBytes(monthFile, month);
  if (!ok) return Fail(state, "the write into the large month did not stand");
  state.counters["heap_peak_MiB"] = peak;
  state.counters["month_MiB"] = static_cast<double>(month.size()) / kMiB;
}

// Reads the lines of a file of 80,000 lines whose lines end in LF, or in a lone CR, through the
// readers of a month file (LoadSave's text lines and month_bytes' lines with their bytes).
void BM_ReadLines(benchmark::State& state, const std::string& root, bool cr) {
  const fs::path file = fs::path(root) / (cr ? "lines_cr.txt" : "lines_lf.txt");
  std::string bytes;
  for (int i = 0; i < 80000; ++i) bytes += "5\a" + std::to_string(i) + "\a2024/01/01 (Mon) 00:00:00\a\aa line\a\aL\a\a\a\a" + (cr ? "\r" : "\n");
  if (ReadBytes(file) != bytes) WriteBytes(file, bytes);
  const wxString path = wxString::FromUTF8(file.string());
  size_t lines = 0;
  for (auto _ : state) {
    lines = LoadSave().ReadTextLines(path).size();
    month_bytes::Lines read;
    month_bytes::ReadLines(path, read);
    if (read.size() != lines) lines = 0;
  }
  if (lines != 80000) Fail(state, "the lines were not read as 80,000");
}

struct Settings {
  std::vector<int> years{1, 10, 30};
  std::string root = "/tmp/tavimor-bench";
  std::uint64_t seed = 20261214;
  std::string childLoad;  // "engine" or "floor": this process is a child of a whole-process row
};

// Takes this program's own flags out of argv, leaving Google Benchmark's.
bool ParseOwnFlags(int& argc, char** argv, Settings& settings) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--diaries=", 0) == 0) {
      settings.years.clear();
      std::stringstream list(arg.substr(10));
      std::string item;
      while (std::getline(list, item, ','))
        if (const int y = std::atoi(item.c_str()); y > 0) settings.years.push_back(y);
      if (settings.years.empty()) return false;
    } else if (arg.rfind("--bench_root=", 0) == 0) {
      settings.root = arg.substr(13);
    } else if (arg.rfind("--child_load=", 0) == 0) {
      settings.childLoad = arg.substr(13);
    } else if (arg.rfind("--seed=", 0) == 0) {
      settings.seed = std::strtoull(arg.c_str() + 7, nullptr, 10);
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  return true;
}

// ---- the record edit frame ----

void BM_EditFrameOpen(benchmark::State& state, Diary* diary) {
  Enter(*diary);
  Index index;
  long counted = 0;
  std::size_t rows = 0;
  for (auto _ : state) rows = roads::OpenEditFrame(index, counted).size();
  if (counted != diary->manifest.records) return Fail(state, "the frame counted " + std::to_string(counted) + " records");
  state.counters["newest_month_rows"] = static_cast<double>(rows);
}

// The bytes of a line written in CP932, as a diary copied from an older machine holds it: each
// character the encoding lacks (an emoji) written as "?". Every reader shows such bytes as U+FFFD.
std::string Cp932Of(const wxString& line) {
  static const wxCSConv cp932("CP932");
  std::string bytes;
  bytes.reserve(line.length() * 2);
  for (wxUniChar c : line) {
    const wxString one(c);
    const wxCharBuffer encoded = one.mb_str(cp932);
    if (encoded.length() > 0) bytes.append(encoded.data(), encoded.length());
    else bytes += '?';
  }
  return bytes;
}

// A copy of the diary whose every record is dated within its last year (same month and day, 29
// February made the 28th), in that year's twelve month files: one year that holds the whole diary.
// `cp932`: every line written in CP932 instead of UTF-8.
bool PrepareOneYear(const Diary& diary, std::string& folder, bool cp932 = false) {
  const fs::path root =
      fs::path(diary.folder).parent_path() / ("years" + std::to_string(diary.years) + (cp932 ? "_oneyear_cp932" : "_oneyear"));
  folder = root.string();
  const std::string year = std::to_string(diary.manifest.lastYear);
  std::error_code ec;
  fs::remove_all(root / "kestrum", ec);
  fs::create_directories(root / "kestrum" / "data" / year / "img", ec);
  std::istringstream settings(ReadBytes(fs::path(diary.folder) / "kestrum" / "kestrum.cfg"));
  std::string kept;
  for (std::string line; std::getline(settings, line);)
    if (line.rfind("GEN_DATA_FILE=", 0) != 0 || line.compare(14, 4, year) == 0) kept += line + "\n";
  WriteBytes(root / "kestrum" / "kestrum.cfg", kept);
  std::vector<std::string> months(12);
  for (const wxString& record : diary.records) {
    std::string line = cp932 ? Cp932Of(record) : record.utf8_string();
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::size_t time = line.find('\x07', line.find('\x07') + 1) + 1;
    line.replace(time, 4, year);
    const int month = std::atoi(line.substr(time + 5, 2).c_str());
    const bool leap = diary.manifest.lastYear % 4 == 0;
    if (month == 2 && line.compare(time + 8, 2, "29") == 0 && !leap) line.replace(time + 8, 2, "28");
    if (month >= 1 && month <= 12) months[month - 1] += line + "\n";
  }
  for (int m = 1; m <= 12; ++m) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d.txt", year.c_str(), m);
    WriteBytes(root / "kestrum" / "data" / year / name, months[m - 1]);
  }
  WriteBytes(root / "current.cfg", (root / "kestrum" / "kestrum.cfg").string());
  const fs::path share = root / "share" / "tavimor";
  if (!fs::exists(share, ec)) {
    fs::create_directories(root / "share", ec);
    fs::create_directory_symlink(TAVIMOR_BUILT_SHARE, share, ec);
  }
  return true;
}

void BM_EditYear(benchmark::State& state, Diary* diary, bool save, bool cp932 = false) {
  std::string folder;
  if (!PrepareOneYear(*diary, folder, cp932)) return Fail(state, "the one-year copy could not be written");
  wxSetWorkingDirectory(wxString::FromUTF8(folder));
  Index index;
  const wxString year = wxString::Format("%d", diary->manifest.lastYear);
  wxArrayString periodFiles;
  edit::MonthIdentities read;
  roads::EditGrid grid = roads::LoadEditYear(index, year, periodFiles, read);
  bool saved = true;
  bool marked = false;
  for (auto _ : state) {
    if (save) {
      // A save writes only the months whose records changed: each round changes every row, as a
      // replace over the whole year does, so that every month is written.
      for (edit::RowTexts& row : grid.rows) {
        if (marked) row[edit::kDiary].RemoveLast();
        else row[edit::kDiary].append('.');
      }
      marked = !marked;
      saved = roads::SaveEditYear(index, grid, year, periodFiles, read) && saved;
    } else {
      grid = roads::LoadEditYear(index, year, periodFiles, read);
    }
  }
  if (grid.rows.size() != diary->records.size())
    return Fail(state, "the year holds " + std::to_string(grid.rows.size()) + " rows");
  if (!saved) return Fail(state, "the year could not be saved");
}

// Generates the diary unless the folder already holds one of the same years and seed.
bool Prepare(Diary& diary, const Settings& settings) {
  const fs::path folder = fs::absolute(fs::path(settings.root) / ("years" + std::to_string(diary.years)));
  diary.folder = folder.string();
  std::error_code ec;
  fs::create_directories(folder, ec);
  diarygen::Manifest manifest;
  const bool reuse = diarygen::ReadManifest((folder / diarygen::kManifestName).string(), manifest) &&
                     manifest.years == diary.years && manifest.seed == settings.seed;
  if (reuse) {
    diary.manifest = manifest;
    WriteBytes(folder / "current.cfg", (folder / "kestrum" / "kestrum.cfg").string());
  } else {
    std::fprintf(stderr, "generating a diary of %d years in %s\n", diary.years, diary.folder.c_str());
    diarygen::Options options;
    options.years = diary.years;
    options.seed = settings.seed;
    options.programFolder = diary.folder;
    std::string error;
    if (!diarygen::Generate(options, diary.manifest, error)) {
      std::fprintf(stderr, "tavimor-bench: %s\n", error.c_str());
      return false;
    }
  }
  // The pages name pictures of the program's resource folder: link this build's one.
  const fs::path share = folder / "share" / "tavimor";
  if (fs::is_symlink(share, ec)) fs::remove(share, ec);
  if (!fs::exists(share, ec)) {
    fs::create_directories(folder / "share", ec);
    fs::create_directory_symlink(TAVIMOR_BUILT_SHARE, share, ec);
  }
  Enter(diary);
  Index index;
  diary.records = roads::LoadAllRecords(index);
  if (diary.records.size() != static_cast<std::size_t>(diary.manifest.records)) {
    std::fprintf(stderr, "tavimor-bench: the %d-year diary loads %zu records, its manifest says %d\n",
                 diary.years, diary.records.size(), diary.manifest.records);
    return false;
  }
  return true;
}

void PrintLoadMemory() {
  if (g_loadMemory.empty()) return;
  std::printf("\nPeak memory of loading all records (one load, after the timed runs):\n");
  std::printf("%8s %9s %12s %15s %15s %14s\n", "years", "records", "files MiB", "heap peak MiB",
              "heap kept MiB", "RSS peak MiB");
  for (const auto& m : g_loadMemory) {
    char rss[32] = "n/a";
    if (m.rssPeakMiB >= 0) std::snprintf(rss, sizeof rss, "%.1f", m.rssPeakMiB);
    std::printf("%8d %9d %12.1f %15.1f %15.1f %14s\n", m.years, m.records, m.fileMiB, m.heapPeakMiB,
                m.heapKeptMiB, rss);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseOwnFlags(argc, argv, settings)) {
    std::fprintf(stderr, "tavimor-bench: --diaries takes a list of year counts, such as 1,10,30\n");
    return 2;
  }
  if (!settings.childLoad.empty()) return ChildLoadMain(settings.childLoad, settings.root);
  g_self = fs::canonical("/proc/self/exe").string();
  pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM);  // as the program does first thing
  platform::KeepFreedMemory();  // as the program does at start
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  wxInitializer wx;
  if (!wx.IsOk()) {
    std::fprintf(stderr, "tavimor-bench: wxWidgets could not start\n");
    return 1;
  }
  pictures::GuardImageHandlers();  // as the program does at start
  const wxString startFolder = wxGetCwd();

  for (int years : settings.years) {
    auto diary = std::make_unique<Diary>();
    diary->years = years;
    if (!Prepare(*diary, settings)) return 1;
    g_diaries.push_back(std::move(diary));
  }

  auto each = [](const char* name, auto&& body) {
    for (auto& diary : g_diaries) {
      Diary* d = diary.get();
      benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(d->years) + "y").c_str(),
                                   [d, body](benchmark::State& state) { body(state, d); })
          ->Unit(benchmark::kMillisecond);
    }
  };
  each("Floor", [](benchmark::State& s, Diary* d) { BM_Floor(s, d); });
  each("ScanFloor", [](benchmark::State& s, Diary* d) { BM_ScanFloor(s, d); });
  for (auto& diary : g_diaries) {
    Diary* d = diary.get();
    for (const char* kind : {"floor", "engine"})
      benchmark::RegisterBenchmark(("ProcessLoad_" + std::string(kind) + "/" + std::to_string(d->years) + "y").c_str(),
                                   [d, kind](benchmark::State& state) { BM_ProcessLoad(state, d, kind); })
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(3);
  }
  each("LoadAllRecords", [](benchmark::State& s, Diary* d) { BM_LoadAllRecords(s, d); });
  for (const char* role : {"exact10", "rare1", "common30", "none"})
    each((std::string("Grep_") + role).c_str(), [role](benchmark::State& s, Diary* d) { BM_Grep(s, d, role); });
  for (const char* role : {"exact10", "rare1", "common30", "none"})
    each((std::string("SimpleSearch_") + role).c_str(),
         [role](benchmark::State& s, Diary* d) { BM_SimpleSearch(s, d, role); });
  each("SearchCondition", [](benchmark::State& s, Diary* d) { BM_SearchCondition(s, d); });
  each("TokiPage10", [](benchmark::State& s, Diary* d) { BM_TokiPage(s, d); });
  each("DiaryPageOneDay", [](benchmark::State& s, Diary* d) { BM_DiaryPage(s, d); });
  each("TokiViewerOpen", [](benchmark::State& s, Diary* d) { BM_TokiViewerOpen(s, d); });
  each("DiaryViewerOpen", [](benchmark::State& s, Diary* d) { BM_DiaryViewerOpen(s, d); });
  each("TokiPage20Pictures", [](benchmark::State& s, Diary* d) { BM_TokiPage20Pictures(s, d); });
  each("MemoPictureLoad", [](benchmark::State& s, Diary* d) { BM_MemoPictureLoad(s, d); });
  each("MemoPicturePick", [](benchmark::State& s, Diary* d) { BM_MemoPicturePick(s, d); });
  each("MultiPage1000", [](benchmark::State& s, Diary* d) { BM_MultiPage1000(s, d); });
  each("FieldOfEveryRecord_Index", [](benchmark::State& s, Diary* d) { BM_FieldOfEveryRecord(s, d, true); });
  each("FieldOfEveryRecord_Object", [](benchmark::State& s, Diary* d) { BM_FieldOfEveryRecord(s, d, false); });
  each("SettingPerRecord_Index", [](benchmark::State& s, Diary* d) { BM_SettingPerRecord(s, d, true); });
  each("SettingPerRecord_Object", [](benchmark::State& s, Diary* d) { BM_SettingPerRecord(s, d, false); });
  each("PathPerRecord_Index", [](benchmark::State& s, Diary* d) { BM_PathPerRecord(s, d, true); });
  each("PathPerRecord_Object", [](benchmark::State& s, Diary* d) { BM_PathPerRecord(s, d, false); });
  each("SaveNewRecord", [](benchmark::State& s, Diary* d) { BM_SaveNewRecord(s, d); });
  each("ChangeRecord", [](benchmark::State& s, Diary* d) { BM_ChangeRecord(s, d); });
  each("ExportLoad", [](benchmark::State& s, Diary* d) { BM_ExportLoad(s, d); });
  each("ExportPreview20", [](benchmark::State& s, Diary* d) { BM_ExportPreview20(s, d); });
  each("ExportSimple1", [](benchmark::State& s, Diary* d) { BM_ExportAll(s, d, "Simple-1"); });
  each("ExportXml", [](benchmark::State& s, Diary* d) { BM_ExportAll(s, d, "XML"); });
  each("EditFrameOpen", [](benchmark::State& s, Diary* d) { BM_EditFrameOpen(s, d); });
  each("EditYearLoad", [](benchmark::State& s, Diary* d) { BM_EditYear(s, d, false); });
  each("EditYearSave", [](benchmark::State& s, Diary* d) { BM_EditYear(s, d, true); });
  each("EditYearSave_cp932", [](benchmark::State& s, Diary* d) { BM_EditYear(s, d, true, true); });
  each("ImportNative", [](benchmark::State& s, Diary* d) { BM_Import(s, d); });
  for (const bool planted : {false, true})
    benchmark::RegisterBenchmark(planted ? "RecoverAtStart_planted" : "RecoverAtStart_clean",
                                 [planted, root = settings.root](benchmark::State& state) {
                                   BM_RecoverAtStart(state, root, planted);
                                 })
        ->Unit(benchmark::kMillisecond);

  for (const bool edit : {false, true})
    benchmark::RegisterBenchmark(edit ? "LargeMonth_EditSave" : "LargeMonth_MemoSave",
                                 [edit, root = settings.root](benchmark::State& state) { BM_LargeMonth(state, root, edit); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  for (const bool cr : {false, true})
    benchmark::RegisterBenchmark(cr ? "ReadLines_80000_CR" : "ReadLines_80000_LF",
                                 [cr, root = settings.root](benchmark::State& state) { BM_ReadLines(state, root, cr); })
        ->Unit(benchmark::kMillisecond);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintLoadMemory();
  wxSetWorkingDirectory(startFolder);
  if (g_failures) std::fprintf(stderr, "tavimor-bench: %d check(s) failed\n", g_failures);
  return g_failures ? 1 : 0;
}
