#pragma once
// The record edit frame is known to the other windows by its title alone: the top-level window
// titled with the translated "Edit". The main frame shows it again and refuses to import while it
// is open, the memo window refuses to save, and the diary viewers refuse to hand records over;
// the frame in turn refuses to save while a backup or restore runs.

class wxTopLevelWindow;
class wxWindow;

namespace ui {

// The open record edit frame, or null. A window being closed no longer counts.
wxTopLevelWindow* FindRecordEditFrame();

// While the record edit frame is open: says "Close [Edit] mode" (over `parent`) and gives true, for
// a command that would write records the frame's next save could write over.
bool RefusedWhileRecordEditFrameOpen(wxWindow* parent);

// A backup or restore runs in the background; meanwhile the record edit frame's save is refused,
// so that an archive takes neither the save's working folder nor a month half replaced, and a
// restore's commit never meets a save. The archive commands set it while they run; it is the one
// record of whether one runs.
void SetArchiveCommandRunning(bool running);
bool IsArchiveCommandRunning();
// While a backup or restore runs: says so (over `parent`) and gives true.
bool RefusedWhileArchiveCommandRunning(wxWindow* parent);

}  // namespace ui
