// The test harness itself: a modal dialog that nothing of the test answers fails the test and is
// ended at once, so that the test program goes on instead of waiting for a user who never comes.

#include "support/Driver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <functional>

namespace {

int ShowBox(const wxString& text) {
  wxMessageDialog box(nullptr, text, "Harness");
  return box.ShowModal();
}

// Should the harness leave a dialog up, this ends it after a while (every shown GTK dialog answered
// with Cancel, every modal dialog of the program ended), so that the test fails instead of holding
// up the program. Says whether it had to.
class EndsWhatIsLeftUp {
 public:
  EndsWhatIsLeftUp() {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { EndAll(); });
    m_timer.StartOnce(10000);
  }
  bool HadTo() const { return m_hadTo; }

 private:
  struct List {
    void* data;
    List* next;
    List* previous;
  };
  void EndAll() {
    using Toplevels = List* (*)();
    using FreeList = void (*)(List*);
    using DialogType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Visible = int (*)(void*);
    using Respond = void (*)(void*, int);
    const auto toplevels = reinterpret_cast<Toplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    const auto freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_list_free"));
    const auto dialogType = reinterpret_cast<DialogType>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_type"));
    const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    const auto visible = reinterpret_cast<Visible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog && dialog->IsModal()) {
        m_hadTo = true;
        dialog->EndModal(wxID_ABORT);
      }
    }
    if (!toplevels || !freeList || !dialogType || !isA || !visible || !respond) return;
    List* shown = toplevels();
    for (List* at = shown; at; at = at->next) {
      if (isA(at->data, dialogType()) && visible(at->data)) {
        m_hadTo = true;
        respond(at->data, -6);  // GTK_RESPONSE_CANCEL
      }
    }
    freeList(shown);
  }

  wxTimer m_timer;
  bool m_hadTo = false;
};

}  // namespace

// Each dialog is one that no expectation of the test takes: it fails the test with what the dialog
// was, and its run returns at once with Cancel.
TEST(UnanswerableDialogTest, ADialogNothingAnswersFailsTheTestAndEndsAtOnce) {
  const struct {
    const char* why;
    std::function<int()> run;
    const char* failure;
  } cases[] = {
      {"a box where none was expected",
       [] {
         int code = 0;
         EXPECT_NO_DIALOG(code = ShowBox("Nobody asked"));
         return code;
       },
       "A message box \"Nobody asked\" was shown unexpectedly"},
      {"a box where a file chooser was expected",
       [] {
         int code = 0;
         wxTEST_DIALOG(code = ShowBox("Not a chooser"), ExpectFile("/nowhere.png"));
         return code;
       },
       "A message box \"Not a chooser\" was shown unexpectedly, expected"},
      {"a second box after the one expected",
       [] {
         int code = 0;
         wxTEST_DIALOG((ShowBox("Expected"), code = ShowBox("One too many")), ExpectMessage());
         return code;
       },
       "A message box \"One too many\" was shown unexpectedly"},
      {"the program's own dialog where none was expected",
       [] {
         wxDialog dialog(nullptr, wxID_ANY, "Own dialog");
         int code = 0;
         EXPECT_NO_DIALOG(code = dialog.ShowModal());
         return code;
       },
       "with title \"Own dialog\" was shown unexpectedly"},
      {"a box outside any expectation of the test", [] { return ShowBox("Unhooked"); },
       "A message box \"Unhooked\" was shown with nothing in the test to answer it"},
      {"a file chooser outside any expectation of the test",
       [] {
         wxFileDialog chooser(nullptr, "Pick a picture");
         return chooser.ShowModal();
       },
       "A file chooser \"Pick a picture\" was shown with nothing in the test to answer it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const EndsWhatIsLeftUp rescue;
    int code = 0;
    EXPECT_NONFATAL_FAILURE(code = c.run(), c.failure);
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_FALSE(rescue.HadTo()) << "the dialog stayed up";
  }
}
