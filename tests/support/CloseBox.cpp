#include "support/CloseBox.h"

#include <wx/toplevel.h>

#include <dlfcn.h>

bool ClickCloseBox(wxTopLevelWindow* window) {
  // GDK is loaded with the toolkit; its functions are looked up by name, as no GTK headers are
  // installed. The window manager's request (WM_DELETE_WINDOW) comes to the program as this event.
  struct EventAny {
    int type;      // GdkEventType
    void* window;  // GdkWindow*
    signed char sendEvent;
  };
  constexpr int kGdkDelete = 0;
  using GetWindow = void* (*)(void*);
  using NewEvent = EventAny* (*)(int);
  using PutEvent = void (*)(EventAny*);
  using FreeEvent = void (*)(EventAny*);
  using Ref = void* (*)(void*);
  static const auto gdkWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  static const auto newEvent = reinterpret_cast<NewEvent>(dlsym(RTLD_DEFAULT, "gdk_event_new"));
  static const auto put = reinterpret_cast<PutEvent>(dlsym(RTLD_DEFAULT, "gdk_event_put"));
  static const auto release = reinterpret_cast<FreeEvent>(dlsym(RTLD_DEFAULT, "gdk_event_free"));
  static const auto ref = reinterpret_cast<Ref>(dlsym(RTLD_DEFAULT, "g_object_ref"));
  if (!window || !gdkWindow || !newEvent || !put || !release || !ref) return false;
  void* shown = gdkWindow(window->GetHandle());
  if (!shown) return false;
  EventAny* event = newEvent(kGdkDelete);
  if (!event) return false;
  // The event holds a reference of its window, which freeing it gives back; putting it copies it.
  event->window = ref(shown);
  event->sendEvent = 1;
  put(event);
  release(event);
  return true;
}
