/*
 * Opens records in the multi viewer that a KeptWindow holds, and registers that opener with the ui
 * layer. Code below the viewers then reaches it through ui::MultiViewerRecords without depending
 * on P_MultiViewer.
 */
#include "viewers/Openers.h"

#include "ui/Openers.h"
#include "viewers/P_MultiViewer.h"

P_MultiViewer* ShowRecordsInKeptViewer(wxWindow* parent, KeptWindow& kept, const wxArrayString& records,
                                       const wxArrayString& viewLines, ui::HistoryPage page) {
  auto* viewer = static_cast<P_MultiViewer*>(kept.Reuse([parent] { return new P_MultiViewer(parent, wxID_ANY); }));
  viewer->ShowRecords(records, viewLines, page);
  viewer->Show();
  return viewer;
}

void RegisterViewersOpeners() {
  ui::MultiViewerRecords.Set([](wxWindow* parent, KeptWindow& kept, const wxArrayString& records,
                                const wxArrayString& viewLines, ui::HistoryPage page) -> wxWindow* {
    return ShowRecordsInKeptViewer(parent, kept, records, viewLines, page);
  });
}
