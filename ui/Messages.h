#pragma once
// The program's message boxes and questions. All of them go through the platform seam
// (platform::MessageBox), so tests answer them in one way, under wxTEST_DIALOG. Every box has a
// title: its caption where one is given, else the title of the window it is shown over, or the
// program's name (platform::BoxTitle); wx's default caption "Message" counts as none, as GTK shows
// it as no title.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

class Index;
class wxWindow;

namespace ui {

// A notice with an OK button, centred.
void ShowMessage(const wxString& text, wxWindow* parent = nullptr, const wxString& caption = wxString());
// A notice that names a list of entries, however long: the text, the entries, then `closing`. A
// long list is named in part and shown whole in a scrolled text (platform::ListedMessageBox).
void ShowListedMessage(const wxString& text, const wxArrayString& entries, const wxString& closing = wxString(),
                       wxWindow* parent = nullptr, const wxString& caption = wxString());
// A failure that leaves the user's work in place: OK and the error icon.
void ShowError(const wxString& text, wxWindow* parent = nullptr);
// When no seal key can be had now (engine/SealKey.h), tells the user why, naming the key file
// and what to do, and gives true: the caller then leaves out its own message for the same refusal.
bool TellWhenNoSealKey(wxWindow* parent = nullptr);
// The button a question offers first (Enter presses it).
enum class DefaultAnswer { Yes, No };

// A question with Yes and No; true for Yes.
bool AskYesNo(const wxString& text, const wxString& caption, wxWindow* parent = nullptr,
              DefaultAnswer defaultAnswer = DefaultAnswer::Yes);
// A question with Yes and No that names a list of entries, as ShowListedMessage does; true for Yes.
bool AskYesNoListed(const wxString& text, const wxArrayString& entries, const wxString& closing,
                    const wxString& caption, wxWindow* parent = nullptr);
// A question with OK and Cancel; true for OK.
bool AskOkCancel(const wxString& text, const wxString& caption, wxWindow* parent = nullptr);

// Asks for a password in wx's password box, its buttons named in the diary's language as every
// box's are. True when OK closed it; `typed` is then what the box held, else empty.
bool AskPassword(const wxString& text, const wxString& caption, wxString& typed, wxWindow* parent = nullptr);

enum class Answer { Yes, No, Cancel };
// A question with Yes, No and Cancel, Yes offered first; a box closed without an answer is Cancel.
Answer AskYesNoCancel(const wxString& text, const wxString& caption, wxWindow* parent = nullptr);
// Whether the answer to a question about unsaved work lets the caller go on (close, take other
// work): Yes saves (`save`) and goes on only when the save stood, No goes on and the work is
// dropped, Cancel stays.
bool GoesOnAfterAnswer(Answer answer, const std::function<bool()>& save);

// Asked by a save the user started, before its first write into the diary: true when the diary may
// not be written now and the user was told why (a diary only read with the reason its opening
// told, among others); the caller then stops without a message of its own. A diary that cannot be
// written for a reason not told (no diary folder) is left to the write's own failure.
bool RefusedDiaryWrite(Index& index);

}  // namespace ui
