#pragma once
// A test that starts this test program as another user (the user nobody) starts a copy of it in a
// folder of the test's own: the program's own path may lie below a folder that only its owner can
// enter (a checkout in /root), where the other user could not start it.

#include <wx/filefn.h>
#include <wx/string.h>

#include <sys/stat.h>
#include <unistd.h>

// Copies the running test program into `folder` (which must be there), readable and runnable by
// every user. The copy's path; empty when it could not be made.
inline wxString CopyOfThisProgramIn(const wxString& folder) {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof(self) - 1) <= 0) return wxString();
  const wxString copy = folder + "/test-program";
  if (!wxCopyFile(wxString::FromUTF8(self), copy) || chmod(copy.fn_str(), 0755) != 0) return wxString();
  return copy;
}
