#pragma once
// The windows of the open diary: every window that shows its records or hands them on. They all
// close before another diary, or a restored one, is opened, and before the program ends, so that
// no window keeps a record of one diary while another is open. Windows reopened from the main
// frame read the diary open then, with its own settings.

class wxWindow;

// Closes the windows of the open diary that `owner` owns (every one when null), each as a user's
// close does. Those that hold unsaved work go first, each asking about it: the record edit frame
// and the memo windows (CloseWindowsHoldingRecords), then the almanac about its notes. Only once
// none of them was kept do the diary viewers, the Toki viewers, the grid viewers and the multi and
// text viewers opened over records close, so that a Cancel leaves them as they were. The main
// frame's multi viewer of the about and information pages reads no diary and stays.
// False as soon as the user keeps a window open: the command that asked should not go on.
bool CloseWindowsOfTheDiary(const wxWindow* owner);
