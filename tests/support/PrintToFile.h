#pragma once
// A print that goes to a file, through the toolkit's own print dialog, as a user makes it: the
// dialog's printer "Print to File" chosen and its file named (as the dialog keeps a user's last
// choice in the print data), then the dialog's Print pressed once it has found that printer. GTK's
// dialog is native and reached through GTK's own calls, looked up in the running program.

#include <wx/cmndata.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/gtk/print.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>
#include <libintl.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The print data chooses GTK's "Print to File" with the PDF file at `path`: the printer by the name
// GTK gives it in the language its dialogs show.
inline bool ChoosePrintToFile(wxPrintData& data, const wxString& path) {
  using Set = void (*)(GtkPrintSettings*, const char*, const char*);
  static const auto set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
  if (!set) return false;
  data.SetPrinterName(wxString::FromUTF8(dgettext("gtk30", "Print to File")));
  data.ConvertToNative();
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!native || !native->GetPrintConfig()) return false;
  set(native->GetPrintConfig(), "output-uri", wxFileName::FileNameToURL(wxFileName(path)).utf8_str());
  set(native->GetPrintConfig(), "output-file-format", "pdf");
  return true;
}

// The print data has GTK's print dialog print the pages in reverse ("Reverse", last page first)
// or not; a setting of GTK's own, which wx's print data does not hold. After ChoosePrintToFile.
inline bool ChooseReverse(wxPrintData& data, bool reverse) {
  using Set = void (*)(GtkPrintSettings*, const char*, const char*);
  static const auto set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_print_settings_set"));
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!set || !native || !native->GetPrintConfig()) return false;
  set(native->GetPrintConfig(), "reverse", reverse ? "true" : "false");
  return true;
}

// The shown GTK windows of the type whose type function is named `typeFunction`
// ("gtk_print_unix_dialog_get_type"); none when GTK's calls cannot be found.
inline std::vector<void*> ShownGtkWindows(const char* typeFunction) {
  struct List {
    void* data;
    List* next;
    List* previous;
  };
  using Toplevels = List* (*)();
  using FreeList = void (*)(List*);
  using TypeOf = unsigned long (*)();
  using IsA = int (*)(void*, unsigned long);
  using Visible = int (*)(void*);
  static const auto toplevels = reinterpret_cast<Toplevels>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
  static const auto freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_list_free"));
  static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
  static const auto visible = reinterpret_cast<Visible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
  const auto type = reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, typeFunction));
  std::vector<void*> shown;
  if (!toplevels || !freeList || !isA || !visible || !type) return shown;
  List* windows = toplevels();
  for (List* at = windows; at; at = at->next)
    if (isA(at->data, type()) && visible(at->data)) shown.push_back(at->data);
  freeList(windows);
  return shown;
}

// Answers a shown GTK dialog as its button of that response does.
inline void RespondInGtk(void* dialog, int response) {
  using Respond = void (*)(void*, int);
  static const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
  if (respond) respond(dialog, response);
}

// The widget named `name` in the GTK widget and all it holds (the name a dialog's layout gives it,
// "page_range_entry"); none when there is no such widget.
inline void* GtkWidgetNamed(void* widget, const char* name) {
  using Name = const char* (*)(void*);
  using Forall = void (*)(void*, void (*)(void*, void*), void*);
  using TypeOf = unsigned long (*)();
  using IsA = int (*)(void*, unsigned long);
  static const auto nameOf = reinterpret_cast<Name>(dlsym(RTLD_DEFAULT, "gtk_buildable_get_name"));
  static const auto forall = reinterpret_cast<Forall>(dlsym(RTLD_DEFAULT, "gtk_container_forall"));
  static const auto containerType = reinterpret_cast<TypeOf>(dlsym(RTLD_DEFAULT, "gtk_container_get_type"));
  static const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
  if (!nameOf || !forall || !containerType || !isA) return nullptr;
  const char* own = nameOf(widget);
  if (own && std::string(own) == name) return widget;
  if (!isA(widget, containerType())) return nullptr;
  std::vector<void*> children;
  forall(widget, [](void* child, void* list) { static_cast<std::vector<void*>*>(list)->push_back(child); }, &children);
  for (void* child : children)
    if (void* found = GtkWidgetNamed(child, name)) return found;
  return nullptr;
}

// Presses Print in GTK's print dialog once it is shown and has chosen a printer, and Replace when
// the dialog then asks whether to replace the file that is there; looked for by a timer of the
// window's thread, which ticks inside the dialog's own loop. `Pressed` tells whether it did. With
// `pages` ("2-6", "1-3, 9"), the dialog's "Pages" is clicked first and the ranges typed into its
// field through the display server, over what it held, as a user does; Print is pressed once the
// field shows them (else the dialog is cancelled, and `Failure` tells why).
class PressPrintInDialog {
 public:
  explicit PressPrintInDialog(const char* pages = nullptr) : m_pages(pages ? pages : "") {
    // The question comes up inside the press (the dialog's answer runs it): a timer of its own,
    // whose ticks come while the first one's are held, answers it.
    m_press.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      using Selected = void* (*)(void*);
      static const auto selected =
          reinterpret_cast<Selected>(dlsym(RTLD_DEFAULT, "gtk_print_unix_dialog_get_selected_printer"));
      if (m_pressed || !m_failure.empty() || !selected) return;
      for (void* dialog : ShownGtkWindows("gtk_print_unix_dialog_get_type")) {
        if (!selected(dialog)) {
          // A dialog that chooses no printer (none of the name asked for) is never pressed.
          if (++m_unselected > kMostTicksUnselected) Fail(dialog, "the print dialog chose no printer");
          continue;
        }
        if (!m_pages.empty() && !TypePages(dialog)) return;
        m_pressed = true;
        RespondInGtk(dialog, -5);  // GTK_RESPONSE_OK: the dialog's Print
        return;
      }
    });
    m_replace.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (!m_pressed) return;
      for (void* question : ShownGtkWindows("gtk_message_dialog_get_type"))
        RespondInGtk(question, -3);  // GTK_RESPONSE_ACCEPT: Replace
    });
    m_press.Start(50);
    m_replace.Start(50);
  }
  bool Pressed() const { return m_pressed; }
  const std::string& Failure() const { return m_failure; }

 private:
  // Types the pages into the dialog: true once its field shows them. When the field is not found,
  // or does not show them in a while, the dialog is cancelled.
  bool TypePages(void* dialog) {
    using Widget = void (*)(void*);
    using Select = void (*)(void*, int, int);
    using Text = const char* (*)(void*);
    static const auto click = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_button_clicked"));
    static const auto focus = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_grab_focus"));
    static const auto select = reinterpret_cast<Select>(dlsym(RTLD_DEFAULT, "gtk_editable_select_region"));
    static const auto text = reinterpret_cast<Text>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text"));
    void* radio = GtkWidgetNamed(dialog, "page_range_radio");
    void* field = GtkWidgetNamed(dialog, "page_range_entry");
    if (!click || !focus || !select || !text || !radio || !field) {
      Fail(dialog, "the print dialog's Pages field was not found");
      return false;
    }
    if (!m_typed) {
      click(radio);
      focus(field);
      select(field, 0, -1);
      wxUIActionSimulator keys;
      keys.Text(m_pages.c_str());
      m_typed = true;
    }
    if (m_pages == text(field)) return true;
    if (++m_waited > kMostTicksTyping) Fail(dialog, "the print dialog's Pages field never showed " + m_pages);
    return false;
  }
  void Fail(void* dialog, const std::string& why) {
    m_failure = why;
    RespondInGtk(dialog, -6);  // GTK_RESPONSE_CANCEL
  }

  static constexpr int kMostTicksTyping = 200;
  static constexpr int kMostTicksUnselected = 400;
  int m_unselected = 0;
  const std::string m_pages;
  wxTimer m_press;
  wxTimer m_replace;
  bool m_pressed = false;
  bool m_typed = false;
  std::string m_failure;
  int m_waited = 0;
};

// The pages of a PDF file that cairo wrote: its page objects ("/Type /Page", not "/Pages"); -1 when
// it cannot be read.
inline int PdfPages(const wxString& path) {
  wxFFile file(path, "rb");
  wxString text;
  if (!file.IsOpened() || !file.ReadAll(&text, wxConvISO8859_1)) return -1;
  int pages = 0;
  for (size_t at = text.find("/Type /Page"); at != wxString::npos; at = text.find("/Type /Page", at + 1))
    if (at + 11 >= text.length() || text[at + 11] != 's') ++pages;
  return pages;
}

// The widest picture a PDF holds, in its pixels: a page printed as a picture of itself is as wide
// as the paper at the print's resolution, a diary's picture no wider than the print decodes it.
inline int WidestPictureIn(const wxString& pdf) {
  wxFFile file(pdf, "rb");
  wxString text;
  if (!file.IsOpened() || !file.ReadAll(&text, wxConvISO8859_1)) return -1;
  long widest = 0;
  for (size_t at = text.find("/Width "); at != wxString::npos; at = text.find("/Width ", at + 1)) {
    size_t end = at + 7;
    while (end < text.length() && wxIsdigit(text[end])) ++end;
    long width = 0;
    if (text.Mid(at + 7, end - at - 7).ToLong(&width)) widest = std::max(widest, width);
  }
  return static_cast<int>(widest);
}

// The bytes of a file; empty when it cannot be read.
inline std::string PdfBytes(const wxString& path) {
  wxFFile file(path, "rb");
  std::string bytes;
  if (!file.IsOpened()) return {};
  bytes.resize(static_cast<size_t>(file.Length()));
  if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return {};
  return bytes;
}

// Inflates into `out` the stream of a PDF's bytes whose keyword "stream" stands at `at` (cairo
// compresses every stream), `out` left empty when it does not inflate; where its "endstream"
// stands, npos for none.
inline size_t InflateStreamAt(const std::string& bytes, size_t at, std::string& out) {
  size_t begin = at + 6;
  if (begin < bytes.size() && bytes[begin] == '\r') ++begin;
  if (begin < bytes.size() && bytes[begin] == '\n') ++begin;
  const size_t end = bytes.find("endstream", begin);
  out.clear();
  if (end == std::string::npos) return end;
  z_stream inflating{};
  if (inflateInit(&inflating) != Z_OK) return end;
  inflating.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + begin));
  inflating.avail_in = static_cast<uInt>(end - begin);
  char buffer[65536];
  int state = Z_OK;
  while (state == Z_OK) {
    inflating.next_out = reinterpret_cast<Bytef*>(buffer);
    inflating.avail_out = sizeof buffer;
    state = inflate(&inflating, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - inflating.avail_out);
  }
  inflateEnd(&inflating);
  if (state != Z_STREAM_END) out.clear();
  return end;
}

// The streams of a PDF file that cairo wrote, each inflated (cairo compresses every stream):
// the pages' drawing operators among them. Empty when the file cannot be read.
inline std::vector<std::string> PdfStreams(const wxString& path) {
  const std::string bytes = PdfBytes(path);
  std::vector<std::string> streams;
  for (size_t at = bytes.find("stream"); at != std::string::npos; at = bytes.find("stream", at + 6)) {
    if (at >= 3 && bytes.compare(at - 3, 3, "end") == 0) continue;
    std::string out;
    const size_t end = InflateStreamAt(bytes, at, out);
    if (end == std::string::npos) break;
    if (!out.empty()) streams.push_back(out);
    at = end;
  }
  return streams;
}

// The heights (points) of the rectangles a PDF's pages fill ("x y w h re f"): a text's underline
// among them.
inline std::vector<double> FilledRectangleHeights(const wxString& path) {
  std::vector<double> heights;
  for (const std::string& stream : PdfStreams(path)) {
    for (size_t at = stream.find(" re"); at != std::string::npos; at = stream.find(" re", at + 3)) {
      size_t next = at + 3;
      while (next < stream.size() && (stream[next] == ' ' || stream[next] == '\n' || stream[next] == '\r')) ++next;
      if (next >= stream.size() || stream[next] != 'f') continue;
      // The four numbers before " re": the height the last of them.
      size_t start = stream.rfind(' ', at - 1);
      start = start == std::string::npos ? 0 : start + 1;
      try {
        heights.push_back(std::stod(stream.substr(start, at - start)));
      } catch (...) {
      }
    }
  }
  return heights;
}

// The page and the pages of a print's progress text, "Printing page 7 of 120"; false for any
// other text.
inline bool PageOfPages(const wxString& text, int& page, int& pages) {
  wxString rest;
  long at = 0;
  long of = 0;
  if (!text.StartsWith("Printing page ", &rest)) return false;
  if (!rest.BeforeFirst(' ').ToLong(&at) || !rest.AfterLast(' ').ToLong(&of)) return false;
  page = static_cast<int>(at);
  pages = static_cast<int>(of);
  return true;
}

// The text each page of a PDF that cairo wrote shows in its simple fonts (the characters of Latin
// text, which cairo writes as they are; wide characters, in fonts of glyph numbers, are left out),
// in the order of the file's pages. Empty when the file cannot be read.
inline std::vector<std::string> PdfPageTexts(const wxString& path) {
  const std::string bytes = PdfBytes(path);
  // Where the object numbered `object` begins.
  const auto objectAt = [&bytes](long object) {
    const std::string head = std::to_string(object) + " 0 obj";
    for (size_t at = bytes.find(head); at != std::string::npos; at = bytes.find(head, at + 1))
      if (at == 0 || bytes[at - 1] == '\n' || bytes[at - 1] == '\r') return at;
    return std::string::npos;
  };
  // The number after `key` from `from` on ("/Contents 4 0 R" gives 4); -1 for none.
  const auto numberAfter = [&bytes](size_t from, const char* key) {
    const size_t at = bytes.find(key, from);
    return at == std::string::npos ? -1L : std::strtol(bytes.c_str() + at + std::strlen(key), nullptr, 10);
  };
  // The pages in their order: the page tree's kids.
  const size_t tree = bytes.find("/Type /Pages");
  const size_t kids = tree == std::string::npos ? tree : bytes.find("/Kids [", tree);
  if (kids == std::string::npos) return {};
  std::vector<long> order;
  const char* at = bytes.c_str() + kids + 7;
  for (char* end = nullptr;; at = end) {
    const long object = std::strtol(at, &end, 10);
    if (end == at) break;
    order.push_back(object);
    std::strtol(end, &end, 10);  // the generation
    while (*end == ' ' || *end == 'R' || *end == '\n' || *end == '\r') ++end;
  }
  std::vector<std::string> pages;
  for (const long page : order) {
    const size_t pageAt = objectAt(page);
    const long contents = pageAt == std::string::npos ? -1 : numberAfter(pageAt, "/Contents ");
    const size_t contentsAt = contents < 0 ? std::string::npos : objectAt(contents);
    const size_t streamAt = contentsAt == std::string::npos ? contentsAt : bytes.find("stream", contentsAt);
    std::string drawing;
    if (streamAt == std::string::npos || InflateStreamAt(bytes, streamAt, drawing) == std::string::npos) return {};
    // The literal strings the drawing shows, one after another.
    std::string text;
    bool inText = false;
    for (size_t c = 0; c < drawing.size(); ++c) {
      const char here = drawing[c];
      if (!inText) {
        inText = here == '(';
      } else if (here == ')') {
        inText = false;
      } else if (here == '\\' && c + 1 < drawing.size()) {
        const char escaped = drawing[++c];
        if (escaped >= '0' && escaped <= '7') {
          int code = escaped - '0';
          for (int digits = 1; digits < 3 && c + 1 < drawing.size() && drawing[c + 1] >= '0' && drawing[c + 1] <= '7'; ++digits)
            code = code * 8 + (drawing[++c] - '0');
          text += static_cast<char>(code);
        } else {
          text += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
        }
      } else {
        text += here;
      }
    }
    pages.push_back(text);
  }
  return pages;
}
