#pragma once
// Dialogs run for real and read on the screen while they are up: what the toolkit made of them,
// which a dialog answered under wxTEST_DIALOG never shows (the title GTK gives a native box, the
// texts GTK puts into a file chooser). GTK is loaded with wx; its functions are looked up by name,
// as no GTK headers are installed.

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <dlfcn.h>

#include <functional>

// While one of these lives, the harness (TestMain.cpp) lets a native dialog that no hook answers
// run for real instead of failing the test and ending it: the test that made it ends it.
class NativeDialogsRunForReal {
 public:
  NativeDialogsRunForReal() { ++Depth(); }
  ~NativeDialogsRunForReal() { --Depth(); }
  NativeDialogsRunForReal(const NativeDialogsRunForReal&) = delete;
  NativeDialogsRunForReal& operator=(const NativeDialogsRunForReal&) = delete;
  static bool Active() { return Depth() > 0; }

 private:
  static int& Depth() {
    static int depth = 0;
    return depth;
  }
};

// The few GTK and GLib functions the tests read the screen with.
struct GtkCalls {
  struct List {
    void* data;
    List* next;
    List* previous;
  };
  using Callback = void (*)(void* widget, void* data);

  List* (*toplevels)() = Find<List* (*)()>("gtk_window_list_toplevels");
  void (*freeList)(List*) = Find<void (*)(List*)>("g_list_free");
  unsigned long (*typeFromName)(const char*) = Find<unsigned long (*)(const char*)>("g_type_from_name");
  int (*isA)(void*, unsigned long) = Find<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
  int (*visible)(void*) = Find<int (*)(void*)>("gtk_widget_get_visible");
  const char* (*title)(void*) = Find<const char* (*)(void*)>("gtk_window_get_title");
  void (*respond)(void*, int) = Find<void (*)(void*, int)>("gtk_dialog_response");
  void (*forall)(void*, Callback, void*) = Find<void (*)(void*, Callback, void*)>("gtk_container_forall");
  const char* (*labelText)(void*) = Find<const char* (*)(void*)>("gtk_label_get_text");

  bool Found() const {
    return toplevels && freeList && typeFromName && isA && visible && title && respond && forall && labelText;
  }
  bool Is(void* instance, const char* typeName) const {
    const unsigned long type = typeFromName(typeName);
    return type && isA(instance, type);
  }

 private:
  template <class Function>
  static Function Find(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
  }
};

// Runs `show`, which puts up one dialog for real (a native message box or file chooser, or a dialog
// of the program's own), calls `look` with its GTK window while it is up, then closes it as its
// close button does. False (and a failure) when no dialog came up.
inline bool LookAtShownDialog(const std::function<void()>& show, const std::function<void(void* window)>& look) {
  const GtkCalls gtk;
  if (!gtk.Found()) {
    ADD_FAILURE() << "GTK's functions could not be found";
    return false;
  }
  NativeDialogsRunForReal real;
  bool seen = false;
  // Looks at the dialog that is up and closes it.
  const auto closeShown = [&](bool looked) {
    // The program's own dialog runs its modal loop in wx.
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog && dialog->IsModal() && dialog->IsShown() && dialog->GetHandle()) {
        if (looked) look(dialog->GetHandle());
        dialog->EndModal(wxID_CANCEL);
        return true;
      }
    }
    bool closed = false;
    GtkCalls::List* shown = gtk.toplevels();
    for (GtkCalls::List* at = shown; at && !closed; at = at->next) {
      // A native box or chooser (a GtkDialog, as no window of wx's own is).
      if (gtk.Is(at->data, "GtkDialog") && gtk.visible(at->data)) {
        if (looked) look(at->data);
        gtk.respond(at->data, -4);  // GTK_RESPONSE_DELETE_EVENT: the close button
        closed = true;
      }
    }
    gtk.freeList(shown);
    return closed;
  };
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (closeShown(true)) {
      watch.Stop();
      seen = true;
    }
  });
  wxTimer safety;
  safety.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    watch.Stop();
    ADD_FAILURE() << "no dialog came up, or it did not end";
    closeShown(false);
  });
  watch.Start(10);
  safety.StartOnce(5000);
  show();
  watch.Stop();
  safety.Stop();
  EXPECT_TRUE(seen) << "no dialog was shown";
  return seen;
}

// The title GTK gave the window of the box that `show` puts up (empty for none).
inline wxString TitleOfShownBox(const std::function<void()>& show) {
  const GtkCalls gtk;
  wxString title;
  LookAtShownDialog(show, [&](void* window) {
    const char* text = gtk.title(window);
    title = text ? wxString::FromUTF8(text) : wxString();
  });
  return title;
}

// The file a GTK file chooser has chosen now (empty while it has chosen none).
inline wxString FileChosenIn(void* chooser) {
  using GetFilename = char* (*)(void* chooser);
  using Free = void (*)(void* memory);
  static const auto getFilename = reinterpret_cast<GetFilename>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
  static const auto freeText = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
  if (!getFilename || !freeText) return wxString();
  char* name = getFilename(chooser);
  const wxString chosen = name ? wxString(name, wxConvFile) : wxString();
  freeText(name);
  return chosen;
}

// The texts of the labels in a GTK widget and in all it holds, the toolkit's own parts included
// (a button's label, a file chooser's "Name:"), mnemonic marks left out.
inline wxArrayString LabelsIn(void* widget) {
  struct Walk {
    GtkCalls gtk;
    wxArrayString texts;
    static void Visit(void* child, void* walk) { static_cast<Walk*>(walk)->Add(child); }
    void Add(void* at) {
      if (gtk.Is(at, "GtkLabel")) texts.Add(wxString::FromUTF8(gtk.labelText(at)));
      if (gtk.Is(at, "GtkContainer")) gtk.forall(at, &Walk::Visit, this);
    }
  } walk;
  if (walk.gtk.Found()) walk.Add(widget);
  return walk.texts;
}
