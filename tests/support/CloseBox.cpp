#include "support/CloseBox.h"

#include <wx/toplevel.h>

#include <X11/Xlib.h>

#include <dlfcn.h>

bool ClickCloseBox(wxTopLevelWindow* window) {
  // GDK and Xlib are loaded with the toolkit; their functions are looked up by name, as no GTK
  // headers are installed.
  using GetWindow = void* (*)(void*);
  using GetXid = unsigned long (*)(void*);
  using DefaultDisplay = void* (*)();
  using GetXDisplay = Display* (*)(void*);
  using InternAtom = Atom (*)(Display*, const char*, int);
  using SendEvent = int (*)(Display*, ::Window, int, long, XEvent*);
  using Sync = int (*)(Display*, int);
  static const auto gdkWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static const auto xid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  static const auto display = reinterpret_cast<DefaultDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
  static const auto xDisplay = reinterpret_cast<GetXDisplay>(dlsym(RTLD_DEFAULT, "gdk_x11_display_get_xdisplay"));
  static const auto intern = reinterpret_cast<InternAtom>(dlsym(RTLD_DEFAULT, "XInternAtom"));
  static const auto send = reinterpret_cast<SendEvent>(dlsym(RTLD_DEFAULT, "XSendEvent"));
  static const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
  if (!window || !gdkWindow || !xid || !display || !xDisplay || !intern || !send || !sync) return false;
  void* shown = gdkWindow(window->GetHandle());
  Display* server = display() ? xDisplay(display()) : nullptr;
  if (!shown || !server) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid(shown);
  event.xclient.message_type = intern(server, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(intern(server, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = send(server, event.xclient.window, False, NoEventMask, &event) != 0;
  // Once the server has handled the request, the request has come back: the event waits in the
  // program's queue and is handled the next time the toolkit reads its events.
  sync(server, False);
  return sent;
}
