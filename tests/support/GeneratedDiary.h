#pragma once
// A generated diary (bench/DiaryGenerator.h) in a test's program folder, open as the program's
// diary. The test program links tavimor_diarygen.

#include "bench/DiaryGenerator.h"
#include "support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

// Writes the diary into <program>/generated and points current.cfg at it; fills the manifest.
inline void OpenGeneratedDiary(const ProgramFolder& program, diarygen::Options options, diarygen::Manifest& manifest) {
  options.programFolder = std::string(program.Abs("generated").utf8_str());
  std::string error;
  ASSERT_TRUE(diarygen::Generate(options, manifest, error)) << error;
  ASSERT_TRUE(program.WriteFile("current.cfg", program.ReadFile("generated/current.cfg")));
}
