#pragma once
// Test doubles for the outside world: while alive they record instead of acting.

#include <wx/string.h>
#include <vector>

// Records every target handed to the default browser; nothing is launched. With `opens` false it
// answers as a machine with no program to open the target does.
class RecordingBrowser {
 public:
  explicit RecordingBrowser(bool opens = true);
  ~RecordingBrowser();
  std::vector<wxString> targets;
};

// Records process-exit requests instead of ending the test process.
class RecordingExit {
 public:
  RecordingExit();
  ~RecordingExit();
  std::vector<int> codes;
};

// Handles pending events (and idle events) so that windows settle.
void PumpEvents();
