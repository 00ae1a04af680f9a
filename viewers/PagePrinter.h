#pragma once
// Printing of the viewers' pages. The print object is reached through a seam: the page-setup,
// preview and print dialogs of GTK are native and cannot be answered in a test, so tests put a
// recording printer in its place and check what each command hands it.

#include <wx/string.h>

#include <functional>
#include <memory>

class wxWindow;

class PagePrinter {
 public:
  virtual ~PagePrinter() = default;
  // The page-setup dialog; its paper and margins hold for later previews and prints of this object.
  virtual void PageSetup() = 0;
  // A preview frame of the HTML page; relative links and pictures are read from basePath.
  virtual void PreviewPage(const wxString& html, const wxString& basePath) = 0;
  // Prints the HTML page (the print dialog first).
  virtual void PrintPage(const wxString& html, const wxString& basePath) = 0;
};

using PagePrinterMaker = std::function<std::unique_ptr<PagePrinter>(const wxString& name, wxWindow* parent)>;

// A print object named `name` (the title of its jobs and previews) for the window.
std::unique_ptr<PagePrinter> MakePagePrinter(const wxString& name, wxWindow* parent);
// Replaces the maker of print objects; an empty function restores the real one.
void SetPagePrinterMaker(PagePrinterMaker maker);
