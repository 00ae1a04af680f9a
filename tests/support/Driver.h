#pragma once
// The one test driver of the windows: find controls by their window names and send them the events
// a click, a selection, a menu choice or a mouse button would send; run a modal dialog under a safety
// timer; wait for a condition instead of sleeping. Message boxes and the common dialogs are answered
// with the expectations of support/CommonDialogs.h (ExpectMessage, ExpectFile, ExpectFolder); any
// other modal dialog with ExpectDialog, by a function that does what the user does.

#include "support/CommonDialogs.h"
#include "support/Seams.h"

#include <gtest/gtest.h>

#include <wx/evtloop.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/vlbox.h>
#include <wx/window.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

// A modal dialog of the program answered under wxTEST_DIALOG by a function: what the user does
// while it is up (work its controls, press a button, open the next dialog, which the next
// expectation answers). The function returns the code the dialog's run hands back; one that returns
// nothing hands back wxID_CANCEL, for callers that read what the dialog stored rather than the code.
template <class Dialog>
class ExpectDialog : public wxExpectModalBase<Dialog, ExpectDialog<Dialog>> {
 public:
  template <class Act, class = std::enable_if_t<std::is_invocable_v<const Act&, Dialog*>>>
  explicit ExpectDialog(Act act) {
    if constexpr (std::is_void_v<std::invoke_result_t<const Act&, Dialog*>>)
      m_act = [act = std::move(act)](Dialog* dialog) {
        act(dialog);
        return static_cast<int>(wxID_CANCEL);
      };
    else
      m_act = std::move(act);
  }

 protected:
  int OnInvoked(Dialog* dialog) const override { return m_act(dialog); }

 private:
  std::function<int(Dialog*)> m_act;
};

// A shown frame that opens the picker, as a window of the program would; destroyed after the test.
class CallerFrame {
 public:
  CallerFrame() : frame(new wxFrame(nullptr, wxID_ANY, "caller")) { frame->Show(); }
  ~CallerFrame() {
    frame->Destroy();
    PumpEvents();
  }
  CallerFrame(const CallerFrame&) = delete;
  CallerFrame& operator=(const CallerFrame&) = delete;

  wxFrame* const frame;
};

template <class T = wxWindow>
T* Named(wxWindow* top, const wxString& name) {
  wxWindow* found = wxWindow::FindWindowByName(name, top);
  T* typed = dynamic_cast<T*>(found);
  EXPECT_TRUE(typed) << "no control named " << name.utf8_str().data();
  return typed;
}

// A button press as the toolkit reports it: a command event from the button, travelling up.
inline void Press(wxWindow* button) {
  if (!button) return;
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(event);
}

// Presses the button of that window name inside `top`.
inline void Press(wxWindow* top, const wxString& buttonName) { Press(Named(top, buttonName)); }

// The user picks an item of a read-only combo box by its text.
inline void ChooseComboItem(wxComboBox* combo, const wxString& item) {
  if (!combo) return;
  EXPECT_TRUE(combo->SetStringSelection(item)) << item.utf8_str().data();
  wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
  event.SetEventObject(combo);
  event.SetInt(combo->GetSelection());
  event.SetString(item);
  combo->GetEventHandler()->ProcessEvent(event);
}

// The user clicks a check box into the given state.
inline void ClickCheckBox(wxCheckBox* box, bool checked) {
  if (!box) return;
  box->SetValue(checked);
  wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(checked ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(event);
}

// The user selects a radio button.
inline void ClickRadio(wxRadioButton* radio) {
  if (!radio) return;
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
  event.SetEventObject(radio);
  event.SetInt(1);
  radio->GetEventHandler()->ProcessEvent(event);
}

// The user chooses a menu (or tool bar) item of a frame.
inline void ChooseMenuItem(wxFrame* frame, int id) {
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(event);
}

// The text a person reads of an HTML page, as an HTML pane lays it out.
inline wxString PageText(const wxString& html) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "page");
  auto* pane = new wxHtmlWindow(frame);
  pane->SetPage(html);
  const wxString text = pane->ToText();
  frame->Destroy();
  return text;
}

// A tool click as the tool bar reports it (a tool event from the tool bar, with the tool's id).
inline void ClickTool(wxToolBar* toolBar, int toolId) { toolBar->OnLeftClick(toolId, false); }

// True when every pixel of the bitmap is transparent: the stand-in of a resource picture on its way.
inline bool Transparent(const wxBitmap& bitmap) {
  const wxImage image = bitmap.ConvertToImage();
  if (!image.IsOk() || !image.HasAlpha()) return false;
  for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
    if (image.GetAlpha()[i] != 0) return false;
  return true;
}

// How many tools (separators aside) the bar has, and how many of them show their own picture.
inline std::pair<int, int> ToolsAndTheirPictures(const wxToolBar* toolBar) {
  int tools = 0;
  int own = 0;
  for (size_t i = 0; toolBar && i < toolBar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(i));
    if (!tool || tool->IsSeparator()) continue;
    ++tools;
    if (tool->GetNormalBitmap().IsOk() && !Transparent(tool->GetNormalBitmap())) ++own;
  }
  return {tools, own};
}

// The user presses the named button, or, for an empty name, closes the dialog with its close box.
inline void PressOrClose(wxWindow* dialog, const wxString& buttonName) {
  if (buttonName.empty())
    dialog->Close();
  else
    Press(dialog, buttonName);
}

// The user presses Escape in a dialog: the key as the toolkit first delivers it, a char hook that
// travels up from the window it starts at.
inline void PressEscape(wxWindow* dialog) {
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = WXK_ESCAPE;
  event.SetEventObject(dialog);
  dialog->GetEventHandler()->ProcessEvent(event);
}

// The user picks a row of a list box (single click, arrow key) or double-clicks it.
inline void PickRow(wxListBox* list, int row, wxEventType type = wxEVT_LISTBOX) {
  list->SetSelection(row);
  wxCommandEvent event(type, list->GetId());
  event.SetEventObject(list);
  event.SetInt(row);
  event.SetString(list->GetString(row));
  list->GetEventHandler()->ProcessEvent(event);
}

// A phrase chooser's user: picks a row of the list, or (-1) presses Cancel, or (-2) closes the box.
inline void PickRowCancelOrClose(wxWindow* dialog, const wxString& listName, const wxString& cancelName, int row) {
  if (row >= 0)
    PickRow(Named<wxListBox>(dialog, listName), row);
  else
    PressOrClose(dialog, row == -1 ? cancelName : wxString());
}

// The user chooses an item of a choice list.
inline void ChooseItem(wxChoice* choice, int item) {
  choice->SetSelection(item);
  wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
  event.SetEventObject(choice);
  event.SetInt(item);
  event.SetString(choice->GetString(item));
  choice->GetEventHandler()->ProcessEvent(event);
}

// The user chooses an item of a radio box.
inline void ChooseRadioBoxItem(wxRadioBox* box, int item) {
  box->SetSelection(item);
  wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
  event.SetEventObject(box);
  event.SetInt(item);
  box->GetEventHandler()->ProcessEvent(event);
}

// A mouse button event delivered to one window, as the toolkit delivers it (mouse events do not
// travel to the parent).
inline void Mouse(wxWindow* window, wxEventType type, const wxPoint& at) {
  wxMouseEvent event(type);
  event.SetEventObject(window);
  event.SetId(window->GetId());
  event.SetPosition(at);
  event.m_x = at.x;
  event.m_y = at.y;
  window->GetEventHandler()->ProcessEvent(event);
}

// A turn of the mouse wheel over a window, as the toolkit reports it (one notch is 120, three lines).
inline void TurnWheel(wxWindow* window, int rotation) {
  wxMouseEvent event(wxEVT_MOUSEWHEEL);
  event.SetEventObject(window);
  event.m_wheelRotation = rotation;
  event.m_wheelDelta = 120;
  event.m_linesPerAction = 3;
  window->GetEventHandler()->ProcessEvent(event);
}

// Where a shown list draws an item, found by the list's own hit test.
inline bool ItemPoint(wxListBox* list, int item, wxPoint* at) {
  const wxSize size = list->GetClientSize();
  for (int y = 1; y < size.y; ++y) {
    if (list->HitTest(wxPoint(10, y)) == item) {
      *at = wxPoint(10, y + 2);
      return true;
    }
  }
  return false;
}

// Runs a real modal loop: `act` runs once the dialog is up; a safety timer ends a run that the
// dialog failed to end itself (then the result is wxID_ABORT).
inline int RunModal(wxDialog& dialog, std::function<void()> act) {
  wxTimer safety;
  safety.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
    ADD_FAILURE() << "the dialog did not end its modal run";
    if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
  });
  safety.StartOnce(5000);
  dialog.CallAfter(act);
  const int code = dialog.ShowModal();
  safety.Stop();
  return code;
}

// Runs `code`, which runs a dialog of type Dialog modally for real (not held back by wxTEST_DIALOG),
// and `act` once that dialog is up, as a user at the screen would; a safety timer ends a run that
// the dialog failed to end itself (after `safetyMilliseconds`: longer for a user's road through
// other dialogs).
template <class Dialog>
void WithShownModal(const std::function<void()>& code, const std::function<void(Dialog&)>& act,
                    int safetyMilliseconds = 5000) {
  auto shownModal = [] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<Dialog*>(window);
      if (dialog && dialog->IsModal() && dialog->IsShown()) return dialog;
    }
    return static_cast<Dialog*>(nullptr);
  };
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (Dialog* dialog = shownModal()) {
      watch.Stop();
      act(*dialog);
    }
  });
  wxTimer safety;
  safety.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ADD_FAILURE() << "the dialog did not end its modal run";
    if (Dialog* dialog = shownModal()) dialog->EndModal(wxID_ABORT);
  });
  watch.Start(10);
  safety.StartOnce(safetyMilliseconds);
  code();
  watch.Stop();
  safety.Stop();
}

// Handles events until the condition holds or the timeout passes; the condition's last value.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 5000) {
  wxStopWatch watch;
  while (!condition()) {
    if (watch.Time() >= timeoutMilliseconds) return condition();
    wxTheApp->Yield(true);
    // Wait for the next event rather than for a fixed time; the cap lets conditions that no event
    // announces (a file written by another process) be looked at again.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->DispatchTimeout(2);
  }
  return true;
}

// Waits until the display has drawn `watched` (a generic window such as a panel: native controls
// send no paint events) after `show` has run; a drawn window is mapped, sized and laid out.
inline bool WaitUntilDrawn(wxWindow* watched, const std::function<void()>& show, int timeoutMilliseconds = 5000) {
  bool drawn = false;
  auto onPaint = [&drawn](wxPaintEvent& event) {
    drawn = true;
    event.Skip();
  };
  watched->Bind(wxEVT_PAINT, onPaint);
  show();
  watched->Refresh();
  const bool done = WaitUntil([&drawn] { return drawn; }, timeoutMilliseconds);
  watched->Unbind(wxEVT_PAINT, onPaint);
  return done;
}

// Whether a window manager manages the display: it frames the windows, places them and tells each
// window the size of its frame (_NET_FRAME_EXTENTS) some time after the window is shown.
inline bool WindowManagerRuns() {
  using Intern = void* (*)(const char*, int);
  using DefaultScreen = void* (*)();
  using Supports = int (*)(void*, void*);
  static const auto intern = reinterpret_cast<Intern>(dlsym(RTLD_DEFAULT, "gdk_atom_intern"));
  static const auto screen = reinterpret_cast<DefaultScreen>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
  static const auto supports = reinterpret_cast<Supports>(dlsym(RTLD_DEFAULT, "gdk_x11_screen_supports_net_wm_hint"));
  return intern && screen && supports && supports(screen(), intern("_NET_FRAME_EXTENTS", 0));
}

// Whether the window manager has told the shown window the size of the frame it draws around it.
inline bool FrameExtentsTold(wxTopLevelWindow* window) {
  using Intern = void* (*)(const char*, int);
  using GetWindow = void* (*)(void*);
  using GetProperty = int (*)(void*, void*, void*, unsigned long, unsigned long, int, void**, int*, int*,
                              unsigned char**);
  using Free = void (*)(void*);
  static const auto intern = reinterpret_cast<Intern>(dlsym(RTLD_DEFAULT, "gdk_atom_intern"));
  static const auto gdkWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static const auto property = reinterpret_cast<GetProperty>(dlsym(RTLD_DEFAULT, "gdk_property_get"));
  static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
  if (!intern || !gdkWindow || !property || !release) return false;
  void* shown = gdkWindow(window->GetHandle());
  if (!shown) return false;
  void* type = nullptr;
  int format = 0, length = 0;
  unsigned char* data = nullptr;
  const bool told = property(shown, intern("_NET_FRAME_EXTENTS", 0), nullptr, 0, 4, 0, &type, &format, &length, &data) &&
                    length > 0;
  if (data) release(data);
  return told;
}

// The rectangle the display server gives the shown window with the frame the window manager draws
// around it, in screen coordinates (asked of the server, not of what the toolkit last heard).
inline wxRect FramedRectOnServer(wxTopLevelWindow* window) {
  struct Rectangle {
    int x, y, width, height;
  };
  using GetWindow = void* (*)(void*);
  using FrameExtents = void (*)(void*, Rectangle*);
  static const auto gdkWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static const auto extents = reinterpret_cast<FrameExtents>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
  void* shown = gdkWindow ? gdkWindow(window->GetHandle()) : nullptr;
  if (!shown || !extents) return wxRect();
  Rectangle rect{};
  extents(shown, &rect);
  return wxRect(rect.x, rect.y, rect.width, rect.height);
}

// Waits until a shown top-level window stands where it stays: on the screen, framed by the window
// manager when one runs, where and as large as the toolkit takes it to be (a size the toolkit has
// set takes effect at its next layout), and its place and size, outside and inside, the same for
// several turns of the event loop spanning a little while (the manager's placing and sizing and the
// program's answers to them arrive as events some time after the window is shown, later on a busy
// machine).
inline bool WaitUntilPlaced(wxTopLevelWindow* window, int timeoutMilliseconds = 5000) {
  using Mapped = int (*)(void*);
  static const auto mapped = reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  const bool managed = WindowManagerRuns();
  const int kQuietTurns = 5;
  const long kQuietMilliseconds = 60;
  wxRect outside, inside;
  int quiet = 0;
  wxStopWatch quietFor;
  return WaitUntil(
      [&] {
        if (!mapped || !mapped(window->GetHandle()) || (managed && !FrameExtentsTold(window)) ||
            FramedRectOnServer(window) != window->GetScreenRect()) {
          quiet = 0;
          quietFor.Start();
          return false;
        }
        const wxRect nowOutside = window->GetScreenRect();
        const wxRect nowInside(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
        if (nowOutside == outside && nowInside == inside) {
          ++quiet;
        } else {
          quiet = 0;
          quietFor.Start();
        }
        outside = nowOutside;
        inside = nowInside;
        return quiet >= kQuietTurns && quietFor.Time() >= kQuietMilliseconds;
      },
      timeoutMilliseconds);
}

// Moves the real mouse pointer through the display server and waits until it is there.
inline bool MovePointer(wxUIActionSimulator& simulator, const wxPoint& screenPoint) {
  simulator.MouseMove(screenPoint);
  return WaitUntil([&screenPoint] { return wxGetMousePosition() == screenPoint; });
}

// Types ASCII text through the display server into a field of a shown window, after what it holds;
// true once the field shows it.
inline bool TypeIntoField(wxTextCtrl* field, const char* text) {
  field->SetFocus();
  if (!WaitUntil([field] { return wxWindow::FindFocus() == field; })) return false;
  field->SetInsertionPointEnd();
  const wxString expected = field->GetValue() + text;
  wxUIActionSimulator keys;
  keys.Text(text);
  return WaitUntil([field, &expected] { return field->GetValue() == expected; });
}

// Types into a cell of a shown grid as a user does, through the display server: a click on the
// cell, the text, then Enter, or (enter false) nothing more, the cell editor left open holding it.
inline void TypeIntoGridCell(wxGrid* grid, int row, int column, const char* text, bool enter) {
  ASSERT_TRUE(WaitUntilDrawn(grid->GetGridWindow(), [] {}));
  const wxRect cell = grid->CellToRect(row, column);
  wxUIActionSimulator user;
  ASSERT_TRUE(MovePointer(user, grid->GetGridWindow()->ClientToScreen(cell.GetTopLeft() + wxPoint(8, 8))));
  user.MouseClick();
  ASSERT_TRUE(WaitUntil([&] { return grid->GetGridCursorCol() == column && grid->GetGridCursorRow() == row; }));
  user.Text(text);
  ASSERT_TRUE(WaitUntil([&] { return grid->IsCellEditControlShown(); }));
  if (enter) {
    user.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return grid->GetCellValue(row, column) == text; }));
    return;
  }
  ASSERT_TRUE(WaitUntil([&] {
    wxGridCellEditor* editor = grid->GetCellEditor(row, column);
    const wxString typed = static_cast<wxTextCtrl*>(editor->GetControl())->GetValue();
    editor->DecRef();
    return typed == text;
  }));
}

// What the window manager does for a window's close box and Alt+F4: it asks the window to close
// (a close that the window may refuse).
inline bool CloseByWindowManager(wxWindow* window) {
  using CloseRequest = void (*)(void*);
  static const auto request = reinterpret_cast<CloseRequest>(dlsym(RTLD_DEFAULT, "gtk_window_close"));
  if (!request) return false;
  request(window->GetHandle());
  return true;
}

// A real mouse click on the tool at `position` of a shown tool bar, through the display server, at
// the middle of the tool's button as GTK lays it out (wx tells no tool's place on GTK). False when
// the tool bar has no such tool on screen.
inline bool ClickToolOnScreen(wxToolBar* bar, int position) {
  using NthItem = void* (*)(void*, int);
  using Translate = int (*)(void*, void*, int, int, int*, int*);
  using Extent = int (*)(void*);
  using Child = void* (*)(void*);
  static const auto nthItem = reinterpret_cast<NthItem>(dlsym(RTLD_DEFAULT, "gtk_toolbar_get_nth_item"));
  static const auto translate = reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "gtk_widget_translate_coordinates"));
  static const auto width = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
  static const auto height = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
  static const auto child = reinterpret_cast<Child>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
  if (!nthItem || !translate || !width || !height || !child) return false;
  if (!WaitUntil([bar] { return bar->IsShownOnScreen() && bar->GetClientSize().x > 0; })) return false;
  // wx wraps the GTK tool bar in a box of its own, whose place its client coordinates give.
  void* item = nthItem(child(bar->GetHandle()), position);
  int x = 0, y = 0;
  if (!item || !translate(item, bar->GetHandle(), width(item) / 2, height(item) / 2, &x, &y)) return false;
  wxUIActionSimulator simulator;
  if (!MovePointer(simulator, bar->ClientToScreen(wxPoint(x, y)))) return false;
  simulator.MouseClick();
  return true;
}

// A real mouse click in the middle of a shown control (a button), through the display server.
inline bool ClickOnScreen(wxWindow* control) {
  if (!WaitUntil([control] { return control->IsShownOnScreen() && control->GetClientSize().x > 0; })) return false;
  const wxSize size = control->GetClientSize();
  wxUIActionSimulator simulator;
  if (!MovePointer(simulator, control->ClientToScreen(wxPoint(size.x / 2, size.y / 2)))) return false;
  simulator.MouseClick();
  return true;
}

// A point well inside a row of a shown list box, in screen coordinates, found by the list's own
// hit test.
inline bool RowOnScreen(wxListBox* list, int row, wxPoint* at) {
  const wxSize size = list->GetClientSize();
  for (int y = 1; y < size.y; ++y) {
    if (list->HitTest(wxPoint(10, y)) == row && list->HitTest(wxPoint(10, y + 6)) == row) {
      *at = list->ClientToScreen(wxPoint(10, y + 3));
      return true;
    }
  }
  return false;
}

// The user picks a row of a virtual list box (a click or an arrow key), as the list reports it.
inline void PickRow(wxVListBox* list, int row) {
  list->SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
  event.SetEventObject(list);
  event.SetInt(row);
  list->GetEventHandler()->ProcessEvent(event);
}

// A real mouse click on a row of a shown virtual list box, through the display server (the list
// scrolled to the row first, as the user would); true once the row is selected.
inline bool ClickRowOnScreen(wxVListBox* list, int row) {
  if (!list->IsRowVisible(row)) list->ScrollToRow(row);
  const wxRect rect = list->GetItemRect(row);
  if (rect.height <= 0) return false;
  wxUIActionSimulator simulator;
  if (!MovePointer(simulator, list->ClientToScreen(wxPoint(rect.x + 10, rect.y + rect.height / 2)))) return false;
  simulator.MouseClick();
  return WaitUntil([list, row] { return list->GetSelection() == row; });
}

// A real mouse click on a row of a shown list box, through the display server; true once the
// row is selected.
inline bool ClickRowOnScreen(wxListBox* list, int row) {
  wxPoint at;
  if (!RowOnScreen(list, row, &at)) return false;
  wxUIActionSimulator simulator;
  if (!MovePointer(simulator, at)) return false;
  simulator.MouseClick();
  return WaitUntil([list, row] { return list->GetSelection() == row; });
}

// A plain PNG of a given size, for pictures whose size identifies them.
inline std::string PngOfSize(int width, int height) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), 40, 120, 200);
  wxMemoryOutputStream out;
  image.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(&bytes[0], bytes.size());
  return bytes;
}

// Runs code that must show no modal dialog at all (one that appears is reported as a failure).
#define EXPECT_NO_DIALOG(codeToRun)                                       \
  {                                                                       \
    wxTestingModalHook wx_hook_none(__FILE__, __LINE__, __WXFUNCTION__);  \
    codeToRun;                                                            \
    wx_hook_none.CheckUnmetExpectations();                                \
  }
