#pragma once
// A window that opens memo windows (a viewer, a grid viewer, the record edit frame), closed while one
// of them holds a record typed and not saved: the memo window's question comes first.

#include "support/CommonDialogs.h"
#include "support/Driver.h"

#include <wx/defs.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <vector>

// The question, as "message|caption" (ShownText).
inline const char kUnsavedRecordQuestion[] =
    "The record has changes that have not been saved.\nDo you want to save them?|Memo";

// Each answer to the question: whether the owner and its memo window close, and whether the typed
// record reached its month file.
struct OwnerCloseAnswer {
  int answer;
  bool closes;
  bool saved;
  const char* why;
};
inline const OwnerCloseAnswer kOwnerCloseAnswers[] = {
    {wxID_CANCEL, false, false, "Cancel keeps the owner and the memo window with its text"},
    {wxID_NO, true, false, "No closes both and saves nothing"},
    {wxID_YES, true, true, "Yes saves the record as Save does, then both close"},
};

// Runs `close` on the owner and lets the events run until the owner is gone or a question was
// answered (`shown` holds the questions of the enclosing wxTEST_DIALOG).
inline void CloseOwner(const std::function<void()>& close, wxWindow* owner, const std::vector<ShownBox>& shown) {
  wxWeakRef<wxWindow> alive(owner);
  close();
  WaitUntil([&] { return !alive || !shown.empty(); });
  PumpEvents();
}
