/*
 * Joins a save's two-part picture work to a progress dialog on a worker thread: preparation polls
 * the dialog's Cancel, and the store step runs only when StopCancel reports that Cancel was
 * withdrawn before any press.
 */
#include "memo/PictureWorkInBackground.h"

#include "ui/WorkInBackground.h"

#include <wx/intl.h>

bool RunPictureWorkInBackground(wxWindow* parent, const wxString& message,
                                const std::function<void(Index&, const std::function<bool()>& stop)>& prepare,
                                const std::function<void(Index&)>& store) {
  return ui::RunWithProgress(
      parent, {_("Saving"), message, true, _("Cancelling: nothing of the record is written.")},
      [&prepare, &store](Index& index, ui::WorkProgress& progress) {
        // The stop callback only reads the progress state, so it can be polled between prepare's
        // steps.
        prepare(index, [&progress] { return progress.Cancelled(); });
        // From the first file put in place the record's files go in together.
        if (progress.StopCancel()) store(index);
      });
}
