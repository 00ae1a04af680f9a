#pragma once
// What stands in a diary folder without being part of the diary: the working folders of staged
// commits (an edit-frame save or a restore under way, or one cut off), the diary's lock file and
// the temporaries of rewrites. A backup leaves them out and a restore never brings them in: the
// next start would take a working folder that came with an archive for a cut-off commit and undo
// it over the months just restored.

#include <wx/arrstr.h>
#include <wx/string.h>

// The names of the staging folders and the lock file that stand in the diary folder now (the
// temporaries, which may lie at any depth, are left out by their name pattern).
wxArrayString EntriesNoPartOfTheDiary(const wxString& diaryDir);

// Removes all of them, temporaries at any depth included, from a diary folder (one just extracted
// from an archive). Their paths relative to that folder, a folder's with "/" at the end.
wxArrayString RemoveWhatIsNoPartOfTheDiary(const wxString& diaryDir);
