#pragma once
// The sizes this process holds, as /proc/self/status gives them.

#include <cstddef>

// A size line of /proc/self/status ("VmRSS": what it holds now; "VmHWM": the most it has held), in
// bytes; 0 when there is none.
size_t StatusBytes(const char* field);

// Starts the most held ("VmHWM") again from what the process holds now.
void RestartPeakBytes();
