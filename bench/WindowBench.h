#pragma once
// What the window benchmarks share: the benchmark's generated diary made ready in a program folder
// whose resources are this build's, and made the working folder, as the program would start in it.

#include "bench/DiaryGenerator.h"

#include <string>

// The diary of `years` years in <root>/years<N> (seed 20261214): generated unless it is already
// there, current.cfg written, this build's share/tavimor linked; the working folder is changed to
// it. False (and a message on stderr) when it could not be generated.
bool PrepareWindowBenchDiary(const std::string& root, int years, diarygen::Manifest& manifest);
