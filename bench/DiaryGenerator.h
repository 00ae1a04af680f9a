#pragma once
// Writes a synthetic diary of a given number of years into a program folder: the diary folder
// "kestrum" (settings with the month registry, month files, keyword list, saved search, fixed
// phrases, a few pictures), the program folder's current.cfg naming its settings file, and a small
// manifest of planted search words whose hit counts are known exactly.
//
// The output depends only on the options: the same years, seed and last year give the same bytes on
// every machine (own random generator, no library distributions, no clock). It uses no engine code,
// so it can check the engine instead of echoing it.

#include <cstdint>
#include <string>
#include <vector>

namespace diarygen {

struct Options {
  int years = 1;           // whole calendar years, ending with lastYear
  std::uint64_t seed = 1;  // the same seed gives the same diary
  int lastYear = 2025;
  std::string programFolder;  // receives kestrum/, current.cfg and the manifest; made when missing
};

// A word planted in the diary texts and the exact number of records whose text holds it.
struct PlantedWord {
  std::string role;  // "exact10", "rare1", "common30", "none"
  std::string word;
  int hits = 0;
};

struct Manifest {
  int years = 0;
  std::uint64_t seed = 0;
  int firstYear = 0;
  int lastYear = 0;
  int records = 0;
  int lastId = 0;
  int monthFiles = 0;
  int pictures = 0;           // records with a picture (two files each)
  int keywordRecords = 0;     // records with at least one keyword
  std::string newestDate;     // "yyyy/mm/dd" of the newest record
  int newestDateRecords = 0;  // records on that date
  std::vector<PlantedWord> words;
  std::vector<std::string> conditionParts;  // the nine parts of a whole search condition
  int conditionHits = 0;                    // records that condition selects

  const PlantedWord* Word(const std::string& role) const;
  // The condition as the search dialogs write it: every part followed by U+0008.
  std::string ConditionText() const;
};

// File name of the manifest inside the program folder.
extern const char* const kManifestName;

// Writes the diary. Any earlier kestrum/ of the program folder is removed first. Returns false and
// an error text when a file or folder could not be written.
bool Generate(const Options& options, Manifest& manifest, std::string& error);

bool WriteManifest(const std::string& path, const Manifest& manifest);
bool ReadManifest(const std::string& path, Manifest& manifest);

}  // namespace diarygen
