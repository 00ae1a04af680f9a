#pragma once
// The record edit frame is known to the other windows by its title alone: the top-level window
// titled with the translated "Edit". The main frame shows it again, the memo window refuses to
// save while it is open, and the diary viewers refuse to hand records over.

class wxTopLevelWindow;

namespace ui {

// The open record edit frame, or null. A window being closed no longer counts.
wxTopLevelWindow* FindRecordEditFrame();

}  // namespace ui
