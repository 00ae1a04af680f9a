#pragma once
// Answers for the common dialogs under wxTEST_DIALOG: message boxes, file and folder choosers.
// Each records what the dialog showed when given somewhere to put it.

#include "engine/Platform.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <functional>
#include <vector>

struct ShownBox {
  wxString message;
  wxString caption;
  wxString buttons;  // the labels of its buttons as the user reads them, joined by "|"
  wxString list;     // a listed message's whole list, one entry a line ("" for a plain box)
};

// The boxes shown, each as "message|caption", one per line: a compact text to compare.
inline wxString ShownText(const std::vector<ShownBox>& boxes) {
  wxString text;
  for (const ShownBox& box : boxes) text << (text.empty() ? "" : "\n") << box.message << "|" << box.caption;
  return text;
}

struct ShownFileDialog {
  wxString message;
  wxString directory;
  wxString wildcard;
  long style = 0;
};

// The labels of a message box's buttons as the user reads them ("Yes|No|Cancel"), without the
// toolkit's mnemonic marks.
inline wxString ButtonLabels(const wxMessageDialog* dialog) {
  const long style = dialog->GetMessageDialogStyle();
  wxArrayString labels;
  if (style & wxYES_NO) {
    labels.Add(dialog->GetYesLabel());
    labels.Add(dialog->GetNoLabel());
  } else {
    labels.Add(dialog->GetOKLabel());
  }
  if (style & wxCANCEL) labels.Add(dialog->GetCancelLabel());
  wxString joined = wxJoin(labels, '|', '\0');
  joined.Replace("_", "");  // GTK marks the mnemonic with "_"
  return joined;
}

// Answers a message box with OK, or with the answer given (wxID_YES, wxID_NO, wxID_CANCEL).
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
 public:
  explicit ExpectMessage(wxString* message = nullptr, wxString* caption = nullptr)
      : m_message(message), m_caption(caption) {}
  // Appends every box it answers to `shown` (for runs that show several). `whileOpen` runs while
  // the box waits for its answer, before it is given (what a user does meanwhile).
  explicit ExpectMessage(std::vector<ShownBox>* shown, int answer = wxID_OK, std::function<void()> whileOpen = {})
      : m_shown(shown), m_answer(answer), m_whileOpen(std::move(whileOpen)) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    if (m_message) *m_message = dialog->GetMessage();
    if (m_caption) *m_caption = dialog->GetTitle();
    if (m_shown) m_shown->push_back({dialog->GetMessage(), dialog->GetTitle(), ButtonLabels(dialog), wxString()});
    if (m_whileOpen) m_whileOpen();
    return m_answer;
  }

 private:
  wxString* m_message = nullptr;
  wxString* m_caption = nullptr;
  std::vector<ShownBox>* m_shown = nullptr;
  int m_answer = wxID_OK;
  std::function<void()> m_whileOpen;
};

// Answers a listed message (platform::ListedMessageDialog: a long list named in part, shown whole in
// a scrolled text) as ExpectMessage answers a box; `message` holds its text, a blank line and its
// closing text, `list` the whole list. `look` sees the box as it is laid out, before it is shown.
class ExpectListedMessage : public wxExpectModalBase<platform::ListedMessageDialog, ExpectListedMessage> {
 public:
  using Look = std::function<void(platform::ListedMessageDialog&)>;
  explicit ExpectListedMessage(std::vector<ShownBox>* shown, int answer = wxID_OK, Look look = Look())
      : m_shown(shown), m_answer(answer), m_look(std::move(look)) {}

 protected:
  int OnInvoked(platform::ListedMessageDialog* dialog) const override {
    wxString message = dialog->GetMessage();
    if (!dialog->GetClosing().empty()) message << "\n\n" << dialog->GetClosing();
    if (m_shown) m_shown->push_back({message, dialog->GetTitle(), dialog->GetButtonLabels(), dialog->GetListText()});
    if (m_look) m_look(*dialog);
    return m_answer;
  }

 private:
  std::vector<ShownBox>* m_shown = nullptr;
  int m_answer = wxID_OK;
  Look m_look;
};

// What a box of either kind (a message box or a listed message) shows, as ExpectMessage and
// ExpectListedMessage record theirs.
inline ShownBox ShownBoxOf(wxDialog* dialog) {
  ShownBox shown;
  if (auto* listed = dynamic_cast<platform::ListedMessageDialog*>(dialog)) {
    shown = {listed->GetMessage(), listed->GetTitle(), listed->GetButtonLabels(), listed->GetListText()};
    if (!listed->GetClosing().empty()) shown.message << "\n\n" << listed->GetClosing();
  } else if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
    shown = {box->GetMessage(), box->GetTitle(), ButtonLabels(box), wxString()};
  } else {
    shown.message = "(not a message box: " + dialog->GetTitle() + ")";
  }
  return shown;
}

// Answers every box that comes while it lives, of either kind, without a list of them made before:
// for runs whose boxes are what a test checks, and for runs that want none (a box then fails the test
// by its text instead of holding it up). A question (Yes and No) gets `questionAnswer`, a box of OK
// and Cancel `okCancelAnswer`, any other box OK. Other dialogs run as they would (a real modal run a
// test drives on the screen).
class AnswerEveryBox : public wxModalDialogHook {
 public:
  explicit AnswerEveryBox(int questionAnswer = wxID_YES, int okCancelAnswer = wxID_OK)
      : m_questionAnswer(questionAnswer), m_okCancelAnswer(okCancelAnswer) {
    Register();
  }
  ~AnswerEveryBox() override { Unregister(); }
  AnswerEveryBox(const AnswerEveryBox&) = delete;
  AnswerEveryBox& operator=(const AnswerEveryBox&) = delete;

  const std::vector<ShownBox>& Shown() const { return m_shown; }

 protected:
  int Enter(wxDialog* dialog) override {
    if (!dynamic_cast<wxMessageDialog*>(dialog) && !dynamic_cast<platform::ListedMessageDialog*>(dialog))
      return wxID_NONE;
    m_shown.push_back(ShownBoxOf(dialog));
    // A message box by its buttons' kinds, whatever language labels them; a listed message by its
    // labels, in English or as the diary's language labels them now.
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      const long style = box->GetMessageDialogStyle();
      if (style & wxYES_NO) return m_questionAnswer;
      return style & wxCANCEL ? m_okCancelAnswer : wxID_OK;
    }
    const platform::ButtonLabels labels;
    if (Offers(m_shown.back().buttons, "Yes", labels.yes)) return m_questionAnswer;
    return Offers(m_shown.back().buttons, "Cancel", labels.cancel) ? m_okCancelAnswer : wxID_OK;
  }
  void Exit(wxDialog*) override {}
  // Whether a box's buttons hold a label, in English or as the diary's language labels it.
  static bool Offers(const wxString& buttons, const char* english, wxString label) {
    label.Replace("&", "");
    return buttons.Contains(english) || (!label.empty() && buttons.Contains(label));
  }

 private:
  int m_questionAnswer;
  int m_okCancelAnswer;
  std::vector<ShownBox> m_shown;
};

// Answers a file chooser with a path (or with `answer` other than OK, as a cancel).
class ExpectFile : public wxExpectModalBase<wxFileDialog, ExpectFile> {
 public:
  explicit ExpectFile(const wxString& path, int answer = wxID_OK, ShownFileDialog* shown = nullptr)
      : m_path(path), m_answer(answer), m_shown(shown) {}
  ExpectFile(const wxString& path, int answer, std::vector<ShownFileDialog>* shownList)
      : m_path(path), m_answer(answer), m_shownList(shownList) {}

 protected:
  int OnInvoked(wxFileDialog* dialog) const override {
    const ShownFileDialog shown{dialog->GetMessage(), dialog->GetDirectory(), dialog->GetWildcard(),
                                dialog->GetWindowStyle()};
    if (m_shown) *m_shown = shown;
    if (m_shownList) m_shownList->push_back(shown);
    if (m_answer != wxID_OK) return m_answer;
    dialog->SetPath(m_path);
    // The GTK chooser takes the path over only once its events have run.
    for (int i = 0; i < 50 && dialog->GetPath() != m_path; ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
    return m_answer;
  }

 private:
  wxString m_path;
  int m_answer;
  ShownFileDialog* m_shown = nullptr;
  std::vector<ShownFileDialog>* m_shownList = nullptr;
};

// Answers a folder chooser with a folder (or with `answer` other than OK, as a cancel).
// Whether the GTK chooser has taken a folder over yet. Accepting it before then hands wx an empty
// list of paths, which it indexes anyway (a crash seen on a busy machine). GTK is loaded with wx;
// its function is looked up by name, as no GTK headers are installed.
inline bool ChooserHoldsAFolder(wxDirDialog* dialog) {
  using GetFilename = char* (*)(void* chooser);
  using Free = void (*)(void* memory);
  static const auto getFilename = reinterpret_cast<GetFilename>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
  static const auto freeText = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
  if (!getFilename || !freeText) return true;
  char* name = getFilename(dialog->GetHandle());
  const bool holds = name != nullptr;
  freeText(name);
  return holds;
}

class ExpectFolder : public wxExpectModalBase<wxDirDialog, ExpectFolder> {
 public:
  explicit ExpectFolder(const wxString& folder, int answer = wxID_OK, wxString* message = nullptr)
      : m_folder(folder), m_answer(answer), m_message(message) {}

 protected:
  int OnInvoked(wxDirDialog* dialog) const override {
    if (m_message) *m_message = dialog->GetMessage();
    if (m_answer != wxID_OK) return m_answer;
    // The GTK chooser takes a folder over only after its events have run, and hands it out
    // only on acceptance.
    dialog->SetPath(m_folder);
    wxStopWatch watch;
    do {
      wxTheApp->Yield(true);
      if (ChooserHoldsAFolder(dialog)) dialog->GTKOnAccept();
    } while (dialog->GetPath() != m_folder && watch.Time() < 5000);
    return m_answer;
  }

 private:
  wxString m_folder;
  int m_answer;
  wxString* m_message;
};
