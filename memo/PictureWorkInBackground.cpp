#include "memo/PictureWorkInBackground.h"

#include "ui/WorkInBackground.h"

#include <wx/intl.h>

void RunPictureWorkInBackground(wxWindow* parent, const wxString& message, const std::function<void(Index&)>& work) {
  ui::RunWithProgress(parent, {_("Saving"), message}, [&work](Index& index, ui::WorkProgress&) { work(index); });
}
