#pragma once
// A file chooser of GTK's, shown for real, worked as a user works it: a folder shown, an entry of
// its filter list picked by the name it shows, the names it lists then read, and a file chosen
// with its Open button, or a name typed and saved with its Save button. GTK's functions are looked
// up by name, as no GTK headers are installed.

#include "support/Driver.h"
#include "support/LargePictures.h"
#include "support/NativeDialogs.h"

#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/stopwatch.h>
#include <wx/string.h>

#include <dlfcn.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class ShownChooser {
 public:
  // The file chooser on the screen now (a GtkFileChooserDialog), or none.
  ShownChooser() {
    if (!m_calls.Found() || !m_gtk.Found()) return;
    GtkCalls::List* shown = m_gtk.toplevels();
    for (GtkCalls::List* at = shown; at; at = at->next)
      if (m_gtk.Is(at->data, "GtkFileChooserDialog") && m_gtk.visible(at->data)) m_dialog = at->data;
    m_gtk.freeList(shown);
  }
  bool Found() const { return m_dialog != nullptr; }

  bool ShowFolder(const wxString& folder) const {
    return m_dialog && m_calls.setFolder(m_dialog, folder.utf8_str().data());
  }
  // The names of the filter list's entries, in their order.
  wxArrayString FilterNames() const {
    wxArrayString names;
    ForEachFilter([&](void* filter) {
      names.Add(wxString::FromUTF8(m_calls.filterName(filter)));
      return false;
    });
    return names;
  }
  // Picks the entry of the filter list that shows `name`; false when there is none.
  bool PickFilter(const wxString& name) const {
    return ForEachFilter([&](void* filter) {
      if (wxString::FromUTF8(m_calls.filterName(filter)) != name) return false;
      m_calls.setFilter(m_dialog, filter);
      return true;
    });
  }
  // The names the chooser lists now, as they stand in its list of files.
  wxArrayString Listed() const {
    wxArrayString names;
    void* view = FileList(m_dialog);
    void* model = view ? m_calls.model(view) : nullptr;
    if (!model || m_calls.columnType(model, kNameColumn) != m_gtk.typeFromName("gchararray")) return names;
    TreeIter iter{};
    for (bool more = m_calls.first(model, &iter); more; more = m_calls.next(model, &iter)) {
      Value value{};
      m_calls.value(model, &iter, kNameColumn, &value);
      if (const char* text = m_calls.string(&value)) names.Add(wxString::FromUTF8(text));
      m_calls.unset(&value);
    }
    names.Sort();
    return names;
  }
  // The names listed once the list has stood still for a while (GTK fills it as it reads the folder).
  wxArrayString ListedWhenSettled() const {
    wxArrayString last = Listed();
    wxStopWatch still;
    WaitUntil(
        [&] {
          const wxArrayString now = Listed();
          if (now != last || now.empty()) {
            last = now;
            still.Start();
          }
          return still.Time() >= 400;
        },
        5000);
    return last;
  }
  // Types a name into a chooser to save (its name field) and presses its Save button once GTK has
  // taken the name in (the button is insensitive until then, and a press swallowed); false when the
  // chooser did not end.
  bool SaveAs(const wxString& name) const {
    if (!m_dialog) return false;
    m_calls.setName(m_dialog, name.utf8_str().data());
    void* save = m_calls.widgetFor(m_dialog, kAccept);
    if (!save || !WaitUntil([&] { return m_calls.sensitive(save) != 0; })) return false;
    m_gtk.respond(m_dialog, kAccept);
    return WaitUntil([&] { return !m_gtk.visible(m_dialog); });
  }
  // Closes the chooser as its close button does.
  void Close() const {
    if (m_dialog) m_gtk.respond(m_dialog, -4);  // GTK_RESPONSE_DELETE_EVENT
  }
  // Selects the file and presses the chooser's Open button; false when the chooser did not take it.
  bool Choose(const wxString& path) const {
    if (!m_dialog || !m_calls.selectFile(m_dialog, path.utf8_str().data())) return false;
    const bool selected = WaitUntil([&] {
      char* now = m_calls.filename(m_dialog);
      const bool same = now && wxString::FromUTF8(now) == path;
      if (now) m_calls.free(now);
      return same;
    });
    if (selected) m_gtk.respond(m_dialog, kAccept);  // the Open button
    return selected;
  }

 private:
  static constexpr int kNameColumn = 0;  // the chooser's list: a file's shown name first
  static constexpr int kAccept = -3;     // GTK_RESPONSE_ACCEPT: the Open or Save button
  struct TreeIter {
    int stamp;
    void* data[3];
  };
  struct Value {
    unsigned long type;
    unsigned long data[2];
  };
  struct Calls {
    int (*setFolder)(void*, const char*) = Find<int (*)(void*, const char*)>("gtk_file_chooser_set_current_folder");
    GtkCalls::List* (*filters)(void*) = Find<GtkCalls::List* (*)(void*)>("gtk_file_chooser_list_filters");
    void (*freeSList)(GtkCalls::List*) = Find<void (*)(GtkCalls::List*)>("g_slist_free");
    const char* (*filterName)(void*) = Find<const char* (*)(void*)>("gtk_file_filter_get_name");
    void (*setFilter)(void*, void*) = Find<void (*)(void*, void*)>("gtk_file_chooser_set_filter");
    int (*selectFile)(void*, const char*) = Find<int (*)(void*, const char*)>("gtk_file_chooser_select_filename");
    void (*setName)(void*, const char*) = Find<void (*)(void*, const char*)>("gtk_file_chooser_set_current_name");
    void* (*widgetFor)(void*, int) = Find<void* (*)(void*, int)>("gtk_dialog_get_widget_for_response");
    int (*sensitive)(void*) = Find<int (*)(void*)>("gtk_widget_is_sensitive");
    char* (*filename)(void*) = Find<char* (*)(void*)>("gtk_file_chooser_get_filename");
    void (*free)(void*) = Find<void (*)(void*)>("g_free");
    void* (*model)(void*) = Find<void* (*)(void*)>("gtk_tree_view_get_model");
    unsigned long (*columnType)(void*, int) = Find<unsigned long (*)(void*, int)>("gtk_tree_model_get_column_type");
    int (*first)(void*, TreeIter*) = Find<int (*)(void*, TreeIter*)>("gtk_tree_model_get_iter_first");
    int (*next)(void*, TreeIter*) = Find<int (*)(void*, TreeIter*)>("gtk_tree_model_iter_next");
    void (*value)(void*, TreeIter*, int, Value*) = Find<void (*)(void*, TreeIter*, int, Value*)>("gtk_tree_model_get_value");
    const char* (*string)(const Value*) = Find<const char* (*)(const Value*)>("g_value_get_string");
    void (*unset)(Value*) = Find<void (*)(Value*)>("g_value_unset");
    bool Found() const {
      return setFolder && filters && freeSList && filterName && setFilter && selectFile && setName && widgetFor &&
             sensitive && filename && free && model && columnType && first && next && value && string && unset;
    }
    template <class Function>
    static Function Find(const char* name) {
      return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    }
  };

  template <class Visit>
  bool ForEachFilter(const Visit& visit) const {
    if (!m_dialog) return false;
    GtkCalls::List* filters = m_calls.filters(m_dialog);
    bool done = false;
    for (GtkCalls::List* at = filters; at && !done; at = at->next) done = visit(at->data);
    m_calls.freeSList(filters);
    return done;
  }
  // The chooser's list of files: its one tree view.
  void* FileList(void* widget) const {
    struct Walk {
      const GtkCalls& gtk;
      void* found = nullptr;
      static void Visit(void* child, void* walk) { static_cast<Walk*>(walk)->Look(child); }
      void Look(void* at) {
        if (found) return;
        if (gtk.Is(at, "GtkTreeView")) found = at;
        else if (gtk.Is(at, "GtkContainer")) gtk.forall(at, &Walk::Visit, this);
      }
    } walk{m_gtk};
    walk.Look(widget);
    return walk.found;
  }

  GtkCalls m_gtk;
  Calls m_calls;
  void* m_dialog = nullptr;
};

// Runs `open`, which puts up a file chooser for real, and `work` with the chooser once it is up,
// from the chooser's own wait as a user at the screen. A chooser that `work` leaves up is closed as
// its close button does. False (and a failure) when no chooser came up.
inline bool WithShownChooser(const std::function<void()>& open, const std::function<void(ShownChooser&)>& work) {
  NativeDialogsRunForReal real;
  bool seen = false;
  wxTimer watch;
  watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    ShownChooser chooser;
    if (!chooser.Found()) return;
    watch.Stop();
    seen = true;
    work(chooser);
    ShownChooser().Close();
  });
  wxTimer safety;
  safety.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    watch.Stop();
    ADD_FAILURE() << "no file chooser came up, or it did not end";
    ShownChooser().Close();
  });
  watch.Start(20);
  safety.StartOnce(30000);
  open();
  watch.Stop();
  safety.Stop();
  EXPECT_TRUE(seen) << "no file chooser was shown";
  return seen;
}

// What the folders below share: the names a chooser is to list, sorted as ShownChooser::Listed
// gives them, and a file written.
struct ChooserFolder {
  static wxArrayString Sorted(std::initializer_list<const char*> names) {
    wxArrayString sorted;
    for (const char* name : names) sorted.Add(name);
    sorted.Sort();
    return sorted;
  }
  static bool WriteBytesTo(const wxString& path, const std::string& bytes) {
    wxFile file;
    return file.Create(path, true) && file.Write(bytes.data(), bytes.size()) == bytes.size();
  }
};

// A folder as a camera and the user's other programs leave it: a JPEG under every spelling of its
// extension a camera or a program writes, PNGs and TIFFs in either case, a text, and a file whose
// name only holds "jpg". The names are those each entry of a picture chooser is to list.
struct CameraFolder : ChooserFolder {
  static wxArrayString Jpegs() { return Sorted({"DSC0001.JPG", "a.jpeg", "b.JPEG", "c.jpg", "d.Jpg"}); }
  static wxArrayString Pngs() { return Sorted({"e.png", "f.PNG"}); }
  static wxArrayString Tiffs() { return Sorted({"g.tif", "h.TIFF"}); }
  static wxArrayString All() { return Sorted({"DSC0001.JPG", "a.jpeg", "b.JPEG", "c.jpg", "d.Jpg", "e.png", "f.PNG",
                                              "g.tif", "h.TIFF", "notes.txt", "jpg"}); }
  // Writes the files into the folder; false when one could not be written.
  static bool WriteInto(const wxString& folder) {
    for (const wxString& name : Jpegs())
      if (!WriteLargeJpeg((folder + "/" + name).utf8_str().data(), 64, 48)) return false;
    for (const wxString& name : Pngs())
      if (!WriteBytesTo(folder + "/" + name, PngOfSize(64, 48))) return false;
    wxImage tiff(64, 48);
    for (const wxString& name : Tiffs())
      if (!tiff.SaveFile(folder + "/" + name, wxBITMAP_TYPE_TIFF)) return false;
    return WriteBytesTo(folder + "/notes.txt", "a note\n") && WriteBytesTo(folder + "/jpg", "no picture\n");
  }
};

// A folder of the files a user keeps beside a diary, some written by other systems in capitals or
// mixed case, and a file without a dot: the names each entry of a text, archive, settings or export
// chooser is to list.
struct UsersFolder : ChooserFolder {
  static wxArrayString Texts() { return Sorted({"DIARY.TXT", "Notes.Txt", "a.txt"}); }
  static wxArrayString Zips() { return Sorted({"OLD.ZIP", "new.zip"}); }
  static wxArrayString SevenZips() { return Sorted({"week.7Z", "year.7z"}); }
  static wxArrayString Htms() { return Sorted({"PAGE.HTM", "b.htm"}); }
  static wxArrayString Xmls() { return Sorted({"Export.XML"}); }
  static wxArrayString Cfgs() { return Sorted({"KESTRUM.CFG", "other.Cfg"}); }
  static wxArrayString All() {
    wxArrayString all = Sorted({"README"});
    for (const wxArrayString& kind : {Texts(), Zips(), SevenZips(), Htms(), Xmls(), Cfgs()}) WX_APPEND_ARRAY(all, kind);
    all.Sort();
    return all;
  }
  // Writes the files into the folder, each holding a line of text; false when one could not be written.
  static bool WriteInto(const wxString& folder) {
    for (const wxString& name : All())
      if (!WriteBytesTo(folder + "/" + name, "a line of " + name.utf8_string() + "\n")) return false;
    return true;
  }
};

// The names a chooser shows for its entries in each language the program ships, as the catalogues
// give them, for the tests that work the choosers in each.
struct ChooserEntryNames {
  const char* language;
  const char* jpg;
  const char* png;
  const char* tif;
  const char* all;
  const char* text;
  const char* zip;
  const char* sevenZip;
  const char* htm;
  const char* xml;
  const char* settingsFile;
  const char* cfg;
};
inline const ChooserEntryNames kChooserEntryNames[] = {
    {"en", "JPG files (*.jpg)", "PNG files (*.png)", "TIF files (*.tif)", "All files (*.*)", "Text files (*.txt)",
     "Zip archives (*.zip)", "7z archives (*.7z)", "HTML files (*.htm)", "XML files (*.xml)",
     "Diary settings file (kestrum.cfg)", "Settings files (*.cfg)"},
    {"ja", "JPG ファイル (*.jpg)", "PNG ファイル (*.png)", "TIF ファイル (*.tif)", "すべてのファイル (*.*)",
     "テキストファイル (*.txt)", "zip ファイル (*.zip)", "7z ファイル (*.7z)", "HTML ファイル (*.htm)",
     "XML ファイル (*.xml)", "日記の設定ファイル (kestrum.cfg)", "設定ファイル (*.cfg)"},
};

// What one entry of a chooser lists of a folder, the entry picked by the name the chooser shows for
// it.
struct ChooserEntry {
  const char* why;
  wxString name;
  wxArrayString listed;
};

// Shows the folder in a chooser that is up and picks each entry in turn, reading what it lists (a
// failure names the entry and what it listed); the last entry picked stays. False when the folder
// or an entry could not be shown.
inline bool CheckChooserEntries(const ShownChooser& chooser, const wxString& folder,
                                const std::vector<ChooserEntry>& entries) {
  if (!chooser.ShowFolder(folder)) {
    ADD_FAILURE() << "the chooser did not show " << folder.utf8_string();
    return false;
  }
  for (const ChooserEntry& entry : entries) {
    SCOPED_TRACE(entry.why);
    if (!chooser.PickFilter(entry.name)) {
      ADD_FAILURE() << "no entry \"" << entry.name.utf8_string()
                    << "\" among: " << wxJoin(chooser.FilterNames(), '|').utf8_string();
      return false;
    }
    // The list of the entry picked before may still stand for a moment.
    WaitUntil([&] { return chooser.Listed() == entry.listed; }, 3000);
    EXPECT_EQ(wxJoin(chooser.ListedWhenSettled(), ' ').utf8_string(), wxJoin(entry.listed, ' ').utf8_string());
  }
  return true;
}

// Opens a file chooser through `open` and works it as a user: the folder shown, each entry picked
// in turn and what it lists read (CheckChooserEntries), then `chosen` (a file of the folder) chosen
// with the Open button under the last entry; with no file chosen the chooser is closed.
// `notOffered`, when given, is an entry the chooser's list must not hold.
inline void CheckChooser(const std::function<void()>& open, const wxString& folder,
                         const std::vector<ChooserEntry>& entries, const wxString& chosen,
                         const wxString& notOffered = wxString()) {
  WithShownChooser(open, [&](ShownChooser& chooser) {
    if (!notOffered.empty()) {
      EXPECT_EQ(chooser.FilterNames().Index(notOffered), wxNOT_FOUND)
          << "\"" << notOffered.utf8_string() << "\" among: " << wxJoin(chooser.FilterNames(), '|').utf8_string();
    }
    if (!CheckChooserEntries(chooser, folder, entries)) return;
    if (!chosen.empty()) {
      EXPECT_TRUE(chooser.Choose(folder + "/" + chosen)) << chosen.utf8_string();
    }
  });
}
