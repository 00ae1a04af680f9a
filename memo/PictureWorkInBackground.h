#pragma once
// The picture work of a save (measuring the staged picture, fitting it, encoding the stored copies)
// takes seconds for a large picture: it runs on a worker thread of its own, and the windows answer
// meanwhile under a progress dialog.

#include "engine/Index.h"

#include <wx/string.h>

#include <functional>

class wxWindow;

// Runs `work` on a worker thread with an Index of its own while a progress dialog over `parent`
// says `message`; the windows repaint and take their pictures meanwhile, the dialog keeps input to
// itself. The work cannot be cancelled: it writes files of the diary that belong together. Returns
// once it has ended, and then tells what the diary's lock refused meanwhile. What `work` refers to
// stays untouched by the window's thread until it returns.
void RunPictureWorkInBackground(wxWindow* parent, const wxString& message, const std::function<void(Index&)>& work);
