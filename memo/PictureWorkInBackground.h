#pragma once
// The picture work of a save (measuring the staged picture, fitting it, encoding the stored copies)
// takes seconds for a large picture: it runs on a worker thread of its own, and the windows answer
// meanwhile under a progress dialog.

#include "engine/Index.h"

#include <wx/string.h>

#include <functional>

class wxWindow;

// Runs the picture work of a save on a worker thread with an Index of its own while a progress
// dialog over `parent` says `message`; the windows repaint and take their pictures meanwhile, the
// dialog keeps input to itself. The work comes in two parts:
// - `prepare` reads, decodes, fits and encodes the picture and writes nothing of the diary: the
//   dialog offers Cancel meanwhile, and `stop` turns true once it is pressed (`prepare` looks at it
//   between its steps and hands it to the decoder, which gives up the picture under way);
// - `store` puts the record's files in place, which belong together: Cancel is taken away (greyed)
//   before it begins, and a Cancel that came first keeps it from running at all.
// Returns once the work has ended, and then tells what the diary's lock refused meanwhile. True
// when the user's Cancel stopped the work (`store` did not run). What `prepare` and `store` refer
// to stays untouched by the window's thread until it returns.
bool RunPictureWorkInBackground(wxWindow* parent, const wxString& message,
                                const std::function<void(Index&, const std::function<bool()>& stop)>& prepare,
                                const std::function<void(Index&)>& store);
