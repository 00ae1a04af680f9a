#include "bench/WindowBench.h"

#include <wx/filefn.h>
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

bool PrepareWindowBenchDiary(const std::string& root, int years, diarygen::Manifest& manifest) {
  const fs::path folder = fs::absolute(fs::path(root) / ("years" + std::to_string(years)));
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::uint64_t seed = 20261214;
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
  std::ofstream(folder / "current.cfg") << (folder / "kestrum" / "kestrum.cfg").string();
  // The tools' pictures come from the program's resource folder: link this build's one.
  const fs::path share = folder / "share" / "tavimor";
  if (fs::is_symlink(share, ec)) fs::remove(share, ec);
  if (!fs::exists(share, ec)) {
    fs::create_directories(folder / "share", ec);
    fs::create_directory_symlink(TAVIMOR_BUILT_SHARE, share, ec);
  }
  wxSetWorkingDirectory(wxString::FromUTF8(folder.string()));
  return true;
}
