#pragma once
// Printing of the viewers' pages. The print object is reached through a seam: the page-setup,
// preview and print dialogs of GTK are native and cannot be answered in a test, so tests put a
// recording printer in its place and check what each command hands it.
//
// The real print object lays a page out at the paper's printable width (viewers/PrintLayout.h):
// long words, pictures and wide tables stay within it, no picture is cut across pages where it
// fits on one, and a record's heading stays with what follows it. A document of many parts (the
// Toki viewer's whole set: one part a record) is laid out a few parts at a time under a progress
// dialog that can cancel it, the windows answering meanwhile; only where its pages begin is kept,
// and a page is laid out again when it is shown, its pictures made ready first. It is laid out
// once for its paper and margins: a printer of another resolution draws the same pages at its own
// scale. A print's pages go under one progress dialog that tells the page printed of how many;
// the pictures of the pages ahead are decoded while pages print, in whatever order the pages come
// (the print dialog's "Reverse", collated copies), and what the print holds of pictures is a few
// pages' whatever that order; the windows answer between pages, and Cancel ends the job, which then
// sends nothing to the printer or the file (a message says so). The page ranges typed in the print
// dialog print their pages, in the order chosen, and the progress goes by the pages they hold;
// ranges wholly past the last page print nothing, and a message says how many pages the print
// has. A preview draws each page as it prints, is titled by the window whose page it shows
// ("Diary - Print Preview"), and takes the keys at once when it opens.

#include "viewers/PrintLayout.h"

#include <wx/string.h>

#include <functional>
#include <memory>

class wxPrintData;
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
  // The same for a document of many parts, printed one after another on the pages.
  virtual void PreviewParts(const PrintDocument& document, const wxString& basePath) = 0;
  virtual void PrintParts(const PrintDocument& document, const wxString& basePath) = 0;
  // The print data the print dialog starts from (the printer and paper chosen last); none for a
  // print object that has no toolkit's print behind it.
  virtual wxPrintData* PrintData() { return nullptr; }
};

using PagePrinterMaker = std::function<std::unique_ptr<PagePrinter>(const wxString& name, wxWindow* parent)>;

// A print object named `name` (the title of its jobs and previews) for the window.
std::unique_ptr<PagePrinter> MakePagePrinter(const wxString& name, wxWindow* parent);
// Replaces the maker of print objects; an empty function restores the real one.
void SetPagePrinterMaker(PagePrinterMaker maker);

// A document of one part: the page.
PrintDocument OnePageDocument(const wxString& html);
