#pragma once
// The sizes this process holds, as /proc/self/status gives them, and the bytes it has read.

#include <cstddef>

// A size line of /proc/self/status ("VmRSS": what it holds now; "VmHWM": the most it has held), in
// bytes; 0 when there is none.
size_t StatusBytes(const char* field);

// Starts the most held ("VmHWM") again from what the process holds now.
void RestartPeakBytes();

// The bytes this process has read so far, from files and pipes alike (/proc/self/io's "rchar").
unsigned long long BytesReadSoFar();
