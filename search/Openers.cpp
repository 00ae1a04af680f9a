/*
 * Registers the two search dialogs as the ui openers. Each opener runs its dialog modally on the
 * stack and reports the condition and hits only when the user pressed Search.
 */
#include "search/Openers.h"

#include "search/HtmlViewDetailedSearch.h"
#include "search/HtmlViewSimpleSearch.h"
#include "ui/Openers.h"

namespace {

template <class Dialog>
ui::SearchRun RunSearchDialog(wxWindow* parent, const wxString& condition, const wxArrayString& records) {
  Dialog dialog(condition, records, parent, wxID_ANY);
  dialog.ShowModal();
  ui::SearchRun run;
  run.ran = dialog.m_ok;
  // m_ok is true only after Search; otherwise condition and hits stay as SearchRun sets them.
  if (run.ran) {
    run.condition = dialog.m_condition;
    run.hits = dialog.m_hits;
  }
  return run;
}

}  // namespace

void RegisterSearchOpeners() {
  ui::SimpleSearch.Set(&RunSearchDialog<HtmlViewSimpleSearch>);
  ui::AdvancedSearch.Set(&RunSearchDialog<HtmlViewDetailedSearch>);
}
