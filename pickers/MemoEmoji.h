#pragma once
// The emoji picker: 55 picture buttons, "v388" to "v442". A press stores the button's emoji code
// in m_result, sets m_chosen and closes the dialog; the close box leaves both untouched.

#include <wx/dialog.h>

class wxBitmapButton;
class wxPanel;

class MemoEmoji : public wxDialog {
 public:
  MemoEmoji(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize);
  ~MemoEmoji() override;

  static constexpr int kFirstEmoji = 388;
  static constexpr int kLastEmoji = 442;
  static constexpr int kEmojiCount = kLastEmoji - kFirstEmoji + 1;

  wxString m_result;
  bool m_chosen = false;

 private:
  void OnEmojiButton(wxCommandEvent& event);

  wxPanel* m_panel = nullptr;
  wxBitmapButton* m_buttons[kEmojiCount] = {};
};
