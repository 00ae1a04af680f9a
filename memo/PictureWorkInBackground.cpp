#include "memo/PictureWorkInBackground.h"

#include "engine/Platform.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <atomic>
#include <thread>
#include <vector>

void RunPictureWorkInBackground(wxWindow* parent, const wxString& message, const std::function<void(Index&)>& work) {
  std::atomic<bool> finished{false};
  std::vector<platform::HeldMessages::Message> messages;
  std::thread worker([&work, &finished, &messages, index = Index()]() mutable {
    {
      platform::HeldMessages held;
      work(index);
      messages = held.Kept();
    }
    finished = true;
  });
  {
    wxProgressDialog progress(_("Saving"), message, 100, parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    while (!finished) {
      progress.Pulse();
      wxTheApp->Yield(true);
      if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(40);
      else wxMilliSleep(20);
    }
  }
  // The worker has told its end: all that is left of it is its return.
  worker.join();
  for (const platform::HeldMessages::Message& held : messages)
    platform::MessageBox(held.text, held.caption, wxOK | wxCENTRE, parent);
}
