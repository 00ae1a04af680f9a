#pragma once
// The pictures an editor window stages (Memo::StageImage) wait in the program folder, the working
// folder, under the window's base until the window clears them; a run of the program that is
// killed leaves them there, where every file chooser opened in that folder shows them. Each run
// owns the pictures it stages through a lock file it holds while it runs, hidden in that folder
// (".memo_img_run<N>.lock"), whose mark N stands in every base of the run: what a run that has
// ended left there is cleared by the next run that starts or opens an editor, and what another copy
// of the program running there now stages, whoever runs it, is never touched.

#include <wx/string.h>

#include <cstddef>

namespace staged_pictures {

// The endings of a staged picture's files after its base: "_org.txt" (the name of the copy),
// "_org." and "_dia." with each picture type's extension.
extern const char* const kSuffixes[];
extern const size_t kSuffixCount;

// The base of the pictures a window stages: "memo_img", the window id, "_run" and this run's mark
// in the working folder ("memo_img-31999_run4242"), so that two copies of the program in one folder
// never share a base. Takes this run's lock there first (once a folder), then clears what ended
// runs left there (ClearLeftovers). Where no lock can be held, the mark is one that no run takes a
// lock for: those pictures are never cleared by another run.
wxString BaseOfWindow(int windowId);

// Removes from the working folder the staged pictures of every run whose lock can be taken, that
// is of every run that ended, and then that run's lock file. Only files named exactly as a run
// names them go, plain files only (never a link, nothing outside the folder); the pictures of a
// run whose lock another process holds, or whose lock file is not there, stay.
void ClearLeftovers();

}  // namespace staged_pictures
