// tavimor-gendiary: writes a synthetic diary into a program folder, for the benchmark and for trying
// the program on a large diary.

#include "bench/DiaryGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Prints the usage text to stderr; every misuse path below prints it and returns 2.
void Usage() {
  std::fprintf(stderr,
               "usage: tavimor-gendiary --out FOLDER [--years N] [--seed S] [--last-year Y]\n"
               "  writes FOLDER/kestrum (the diary), FOLDER/current.cfg and FOLDER/%s\n",
               diarygen::kManifestName);
}

}  // namespace

int main(int argc, char** argv) {
  diarygen::Options options;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Every flag takes a value, so a flag in last place is a usage error before it is even
    // matched: "--years" alone exits 2.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!value) {
      Usage();
      return 2;
    }
    // atoi and strtoull give 0 for text that is not a number, with no error; flags not given keep
    // the defaults of diarygen::Options.
    if (std::strcmp(arg, "--out") == 0) options.programFolder = value;
    else if (std::strcmp(arg, "--years") == 0) options.years = std::atoi(value);
    else if (std::strcmp(arg, "--seed") == 0) options.seed = std::strtoull(value, nullptr, 10);
    else if (std::strcmp(arg, "--last-year") == 0) options.lastYear = std::atoi(value);
    else {
      Usage();
      return 2;
    }
    // Steps past the value just read, so the loop moves from flag to flag.
    ++i;
  }
  // --out is the only flag that must be given.
  if (options.programFolder.empty()) {
    Usage();
    return 2;
  }
  diarygen::Manifest manifest;
  std::string error;
  // On failure Generate fills `error` and the exit code is 1, unlike the 2 for usage errors.
  if (!diarygen::Generate(options, manifest, error)) {
    std::fprintf(stderr, "tavimor-gendiary: %s\n", error.c_str());
    return 1;
  }
  std::printf("%d years (%d-%d), %d records in %d month files, %d with pictures\n", manifest.years,
              manifest.firstYear, manifest.lastYear, manifest.records, manifest.monthFiles,
              manifest.pictures);
  // Prints one line per planted word in the manifest: its role, the word and its hit count.
  for (const auto& w : manifest.words) std::printf("  %-9s %-11s %d records\n", w.role.c_str(), w.word.c_str(), w.hits);
  std::printf("  condition %d records\n", manifest.conditionHits);
  return 0;
}
