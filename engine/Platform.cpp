#include "engine/Platform.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

ButtonLabels::ButtonLabels() : yes(_("&Yes")), no(_("&No")), ok(_("OK")), cancel(_("Cancel")) {}

void LabelCancelButton(wxWindow* progressDialog) {
  if (wxWindow* cancel = progressDialog ? progressDialog->FindWindow(wxID_CANCEL) : nullptr)
    cancel->SetLabel(ButtonLabels().cancel);
}

namespace {

BrowserLauncher& Launcher() {
  static BrowserLauncher launcher;
  return launcher;
}

ProcessExit& Exit() {
  static ProcessExit exitFunction;
  return exitFunction;
}

}  // namespace

bool LaunchBrowser(const wxString& target) {
  if (Launcher()) return Launcher()(target);
  // The toolkit would put up its own error box; the caller says what failed where it fits.
  wxLogNull quiet;
  return wxLaunchDefaultBrowser(target);
}

void SetBrowserLauncher(BrowserLauncher launcher) { Launcher() = std::move(launcher); }

void ExitProcess(int code) {
  if (Exit()) {
    Exit()(code);
    return;
  }
  std::exit(code);
}

void SetProcessExit(ProcessExit exitFunction) { Exit() = std::move(exitFunction); }

namespace {

// Asks for huge pages in the next `size` bytes of the heap: the heap is grown once by that much
// (untouched, so nothing is resident yet) and the grown part advised. A diary load touches tens of
// MiB for the first time, and a fresh 4 KiB page costs tens of microseconds on a virtual machine;
// where the system gives huge pages on request, 2 MiB come with one fault. Without them nothing
// changes.
void AdviseHugePagesInHeap(size_t size) {
  const size_t hugePage = 2 * 1024 * 1024;
  mallopt(M_TOP_PAD, static_cast<int>(size));
  void* const grown = std::malloc(256 * 1024);
  if (!grown) return;
  const auto first = reinterpret_cast<std::uintptr_t>(grown);
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t from = (first + hugePage - 1) & ~(hugePage - 1);
  const std::uintptr_t to = end & ~(hugePage - 1);
  if (end != static_cast<std::uintptr_t>(-1) && first < end && from < to)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(grown);
}

}  // namespace

void KeepFreedMemory() {
  // Freed memory stays with the process up to a few whole diaries, and blocks of up to 32 MiB (the
  // largest the allocator allows for this setting) come from the heap, so that they are kept too.
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  AdviseHugePagesInHeap(128 * 1024 * 1024);
}

void AdviseHugePagesInThreadHeap() {
  // glibc's heaps of a thread's own arena: 64 MiB each (twice the largest mmap threshold), aligned
  // to their size, so that the heap of any block is found from the block's address.
  const std::uintptr_t heapSize = 64 * 1024 * 1024;
  void* const probe = std::malloc(64);
  if (!probe) return;
  const auto at = reinterpret_cast<std::uintptr_t>(probe);
  std::free(probe);
  const auto mainHeapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // The first thread's heap lies below the program break and was advised at start.
  if (mainHeapEnd != static_cast<std::uintptr_t>(-1) && at < mainHeapEnd) return;
  madvise(reinterpret_cast<void*>(at & ~(heapSize - 1)), heapSize, MADV_HUGEPAGE);
}

void GiveBackFreedMemory() { malloc_trim(0); }

namespace {

thread_local HeldMessages* t_held = nullptr;

}  // namespace

HeldMessages::HeldMessages() : m_outer(t_held) { t_held = this; }

HeldMessages::~HeldMessages() { t_held = m_outer; }

void HeldMessages::Keep(const wxString& text, const wxString& caption) {
  for (const Message& kept : m_kept)
    if (kept.text == text) return;
  m_kept.push_back({text, caption});
}

namespace {

// A box's answer as wxMessageBox gives it, from the button that closed it.
int AnswerOf(int closedBy) {
  switch (closedBy) {
    case wxID_OK: return wxOK;
    case wxID_YES: return wxYES;
    case wxID_NO: return wxNO;
    default: return wxCANCEL;
  }
}

// Whether a text wraps an entry as it stands: its blanks break it into lines of a box's width.
bool WrapsWhole(const wxString& entry) {
  if (entry.length() > 2 * kLongestNamedEntry) return false;
  size_t run = 0;
  for (const wxUniChar c : entry) {
    run = c == ' ' ? 0 : run + 1;
    if (run > kLongestNamedEntry) return false;
  }
  return true;
}

// An entry as a listed message's text names it: a long one keeps its start and its end, so that
// the named entries take a line each (the scrolled list holds them whole).
wxString Shortened(const wxString& entry) {
  if (entry.length() <= kLongestNamedEntry) return entry;
  const size_t half = (kLongestNamedEntry - 1) / 2;
  return entry.Left(half) + wxString(wxUniChar(0x2026)) + entry.Right(half);
}

bool FitsOneBox(const wxArrayString& entries) {
  return entries.size() <= kNamedEntries && std::all_of(entries.begin(), entries.end(), WrapsWhole);
}

// A text wrapped at `width`, as tall as its lines need in Japanese as well as in Latin text. Lines
// are broken here, at blanks where there are any and else (Japanese) between characters, so that
// the label holds the very lines it shows: left to GTK, a line without a blank was wrapped at the
// width the box happened to get, and the height reckoned for `width` left an empty band. GTK
// measures a label in the Latin font, and Japanese, drawn in the fallback font, is taller: the
// height is the taller of that and the lines as they are drawn.
wxStaticText* WrappedText(wxWindow* parent, const wxString& text, int width) {
  auto* label = new wxStaticText(parent, wxID_ANY, text);
  label->Wrap(width);
  wxString lines;
  size_t count = 0;
  const auto add = [&](const wxString& line) {
    lines << (count++ == 0 ? "" : "\n") << line;
  };
  for (const wxString& line : wxSplit(label->GetLabel(), '\n', '\0')) {
    wxString part;
    for (const wxUniChar c : line) {
      if (!part.empty() && label->GetTextExtent(part + c).x > width) {
        add(part);
        part.clear();
      }
      part << c;
    }
    add(part);
  }
  label->SetLabel(lines);
  // Measured whole, in the fonts its characters are drawn in.
  const wxSize best = label->GetBestSize();
  label->SetMinSize(wxSize(std::min(best.x, width), std::max(best.y, label->GetTextExtent(lines).y)));
  return label;
}

}  // namespace

int ListedMessageBox(const wxString& text, const wxArrayString& entries, const wxString& closing,
                     const wxString& caption, long style, wxWindow* parent) {
  // A thread holding its messages keeps the whole list in one text.
  if (FitsOneBox(entries) || t_held) {
    wxString whole = text;
    for (const wxString& entry : entries) whole << "\n" << entry;
    if (!closing.empty()) whole << "\n\n" << closing;
    return MessageBox(whole, caption, style, parent);
  }
  ListedMessageDialog box(parent, text, entries, closing, caption, style);
  return AnswerOf(box.ShowModal());
}

ListedMessageDialog::ListedMessageDialog(wxWindow* parent, const wxString& text, const wxArrayString& entries,
                                         const wxString& closing, const wxString& caption, long style)
    : wxDialog(parent, wxID_ANY, BoxTitle(caption, parent), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_closing(closing) {
  const int displayIndex = wxDisplay::GetFromWindow(parent ? parent : this);
  const wxRect area = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex)).GetClientArea();
  const int wrapWidth = std::min(FromDIP(560), area.width - FromDIP(60));

  m_message = text;
  const size_t named = std::min(entries.size(), kNamedEntries);
  for (size_t i = 0; i < named; ++i) m_message << "\n" << Shortened(entries[i]);
  if (entries.size() > named)
    m_message << "\n"
              << wxString::Format(_("and %lu more (the whole list is below)"),
                                  static_cast<unsigned long>(entries.size() - named));

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(WrappedText(this, m_message, wrapWidth), 0, wxALL, FromDIP(10));

  // One string built once: the control takes the whole list in one call.
  wxString whole;
  size_t length = 0;
  for (const wxString& entry : entries) length += entry.length() + 1;
  whole.reserve(length);
  for (const wxString& entry : entries) whole << entry << "\n";
  if (!whole.empty()) whole.RemoveLast();
  m_list = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
  m_list->ChangeValue(whole);
  const int lineHeight = m_list->GetCharHeight();
  m_list->SetMinSize(wxSize(wrapWidth, lineHeight * 4));
  m_list->SetInitialSize(wxSize(wrapWidth, lineHeight * 10));
  column->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));

  if (!closing.empty()) {
    column->Add(WrappedText(this, closing, wrapWidth), 0, wxALL, FromDIP(10));
  }

  // A row of plain buttons: the toolkit labels a button of a standard id (wxID_YES, ...) in the
  // system's language, whatever label it is given, so each has an id of its own and ends the box
  // with its answer.
  const ButtonLabels labels;
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  wxButton* noButton = nullptr;
  auto addButton = [&](wxWindowID id, const wxString& label) {
    auto* button = new wxButton(this, wxID_ANY, label);
    if (id == wxID_NO) noButton = button;
    button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); });
    buttons->Add(button, 0, wxLEFT, FromDIP(8));
    wxString shown = label;
    shown.Replace("&", "");
    m_buttonLabels.Add(shown);
  };
  if (style & wxYES_NO) {
    addButton(wxID_YES, labels.yes);
    addButton(wxID_NO, labels.no);
  } else {
    addButton(wxID_OK, labels.ok);
  }
  if (style & wxCANCEL) addButton(wxID_CANCEL, labels.cancel);
  column->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(10));
  SetSizer(column);

  // The list gives up height first, down to a few lines, so that the buttons stay in view.
  SetSizeHints(wxDefaultSize, area.GetSize());
  column->SetSizeHints(this);
  const wxSize fitted = GetSize();
  SetSize(std::min(fitted.x, area.width), std::min(fitted.y, area.height));
  if ((style & wxYES_NO) && (style & wxNO_DEFAULT) && noButton) noButton->SetFocus();
  const int escapeId = (style & wxCANCEL) ? wxID_CANCEL : (style & wxYES_NO) ? wxID_NO : wxID_OK;
  const int defaultId = (style & wxYES_NO) ? ((style & wxNO_DEFAULT) ? wxID_NO : wxID_YES) : wxID_OK;
  SetEscapeId(escapeId);
  // Return and Escape answer the box wherever the focus is: the scrolled list, which takes the focus
  // first, would keep them for itself. Return on a button is that button's.
  Bind(wxEVT_CHAR_HOOK, [this, escapeId, defaultId](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool onButton = dynamic_cast<wxButton*>(wxWindow::FindFocus()) != nullptr;
    if (key == WXK_ESCAPE) EndModal(escapeId);
    else if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !onButton) EndModal(defaultId);
    else event.Skip();
  });
  CentreOnScreen();
}

wxString ListedMessageDialog::GetListText() const { return m_list->GetValue(); }

wxString ListedMessageDialog::GetButtonLabels() const { return wxJoin(m_buttonLabels, '|', '\0'); }

wxString BoxTitle(const wxString& caption, wxWindow* parent) {
  if (!caption.empty() && caption != wxMessageBoxCaptionStr) return caption;
  const auto* over = dynamic_cast<const wxTopLevelWindow*>(parent ? wxGetTopLevelParent(parent) : nullptr);
  if (over && !over->GetTitle().empty()) return over->GetTitle();
  return "Tavimor";
}

int MessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  if (t_held) {
    t_held->Keep(text, caption);
    return (style & (wxYES_NO | wxCANCEL)) ? wxCANCEL : wxOK;
  }
  // The icon wxMessageBox would give: a question for Yes and No, else a notice.
  if (!(style & wxICON_NONE) && !(style & wxICON_MASK)) style |= (style & wxYES) ? wxICON_QUESTION : wxICON_INFORMATION;
  wxMessageDialog box(parent, text, BoxTitle(caption, parent), style);
  const ButtonLabels labels;
  if ((style & wxYES_NO) && (style & wxCANCEL)) box.SetYesNoCancelLabels(labels.yes, labels.no, labels.cancel);
  else if (style & wxYES_NO) box.SetYesNoLabels(labels.yes, labels.no);
  else if (style & wxCANCEL) box.SetOKCancelLabels(labels.ok, labels.cancel);
  else box.SetOKLabel(labels.ok);
  return AnswerOf(box.ShowModal());
}

}  // namespace platform
