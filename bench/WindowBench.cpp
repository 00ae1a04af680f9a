/*
 * Sets up and drives the window benchmarks. StartWindowBench removes the bench's own flags, hands
 * the rest to Google Benchmark, starts the picture decoder and wxWidgets, prepares the diary
 * folder through PrepareWindowBenchDiary and shows a main frame. The benchmarks then turn the
 * event loop with RunEventLoopFor and click controls with Command, while an AnswerEveryDialog
 * answers modal boxes. Because the working directory becomes the diary folder, everything later
 * that uses relative paths works inside it.
 */
#include "bench/WindowBench.h"

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "engine/Platform.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/window.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

bool PrepareWindowBenchDiary(const std::string& root, int years, diarygen::Manifest& manifest) {
  // With root "out" and years 3 this is the absolute form of out/years3, so the folder stays fixed
  // after the working directory changes.
  const fs::path folder = fs::absolute(fs::path(root) / ("years" + std::to_string(years)));
  std::error_code ec;
  // Errors are held in ec and not checked here; a folder that could not be made shows up when the
  // manifest is read or the diary generated.
  fs::create_directories(folder, ec);
  const std::uint64_t seed = 20261214;
  // The diary is regenerated when its manifest is missing or unreadable, or was made for another
  // year count or seed. Otherwise the existing diary and its manifest are reused.
  if (!diarygen::ReadManifest((folder / diarygen::kManifestName).string(), manifest) ||
      manifest.years != years || manifest.seed != seed) {
    std::fprintf(stderr, "generating a diary of %d years in %s\n", years, folder.c_str());
    diarygen::Options options;
    options.years = years;
    options.seed = seed;
    options.programFolder = folder.string();
    std::string error;
    if (!diarygen::Generate(options, manifest, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
  }
  // This is rewritten on every call, even for a reused diary. The temporary stream closes at the
  // end of the statement.
  std::ofstream(folder / "current.cfg") << (folder / "kestrum" / "kestrum.cfg").string();
  // The tools' pictures come from the program's resource folder: link this build's one.
  const fs::path share = folder / "share" / "tavimor";
  // A link left by an earlier build is removed so that it is linked again to this build's folder.
  // A real folder in its place is kept and not linked.
  if (fs::is_symlink(share, ec)) fs::remove(share, ec);
  if (!fs::exists(share, ec)) {
    fs::create_directories(folder / "share", ec);
    fs::create_directory_symlink(TAVIMOR_BUILT_SHARE, share, ec);
  }
  wxSetWorkingDirectory(wxString::FromUTF8(folder.string()));
  return true;
}

int StartWindowBench(int& argc, char** argv, const char* program, int& years, std::string& root,
                     diarygen::Manifest& manifest, wxFrame*& mainFrame) {
  int out = 1;
  // Compacts argv in place: out starts at 1, so argv[0] stays, and each other argument moves down
  // unless it is a bench flag. For example, prog --years=5 --benchmark_filter=x leaves argc 2 and
  // years 5. atoi gives 0 for a value that is not a number.
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--years=", 8) == 0)
      years = std::atoi(argv[i] + 8);
    else if (std::strncmp(argv[i], "--bench_root=", 13) == 0)
      root = argv[i] + 13;
    else
      argv[out++] = argv[i];
  }
  argc = out;
  benchmark::Initialize(&argc, argv);
  // Returns 2 when arguments are left over that Google Benchmark does not know.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM);  // as the program does first thing
  platform::KeepFreedMemory();  // as the program does at start
  wxApp::SetInstance(new wxApp);
  // A failed toolkit start and a failed OnInit both end here with status 1.
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "%s: no display (run it under xvfb-run)\n", program);
    return 1;
  }
  pictures::GuardImageHandlers();  // as the program does at start
  // This runs after the toolkit has started, since it calls wxSetWorkingDirectory.
  if (!PrepareWindowBenchDiary(root, years, manifest)) return 1;
  mainFrame = new wxFrame(nullptr, wxID_ANY, "main");
  mainFrame->Show();
  return 0;
}

void RunEventLoopFor(int milliseconds, const std::function<bool()>& done) {
  wxStopWatch clock;
  // done is asked before each round; an empty function never ends the loop early. A round can run
  // past the time limit by up to one dispatch.
  while (clock.Time() < milliseconds && !(done && done())) {
    wxTheApp->Yield(true);
    // Waits up to 5 ms for an event, so the loop does not spin while the queue is empty.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(5);
  }
}

int AnswerEveryDialog::Enter(wxDialog* dialog) {
  auto* box = dynamic_cast<wxMessageDialog*>(dialog);
  // A box with a Yes/No style gets wxID_YES. Any other dialog, message box or not, gets wxID_OK.
  // Returning an id from Enter makes ShowModal return that id without showing the dialog.
  return box && (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
}

void Command(wxWindow* top, const char* name, wxEventType type, int value) {
  // Only top and the windows under it are searched; a name with no control makes the command do
  // nothing.
  wxWindow* control = wxWindow::FindWindowByName(name, top);
  if (!control) return;
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  event.SetInt(value);
  // ProcessEvent runs the control's handlers at once, on this thread, before Command returns.
  control->GetEventHandler()->ProcessEvent(event);
}
