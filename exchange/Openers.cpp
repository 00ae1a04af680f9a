/*
 * Sets the export opener to show the export dialog modally and return its m_exported flag.
 */
#include "exchange/Openers.h"

#include "exchange/KestrumExport.h"
#include "ui/Openers.h"

void RegisterExchangeOpeners() {
  ui::ExportRecords.Set([](wxWindow* parent, const wxArrayString& records) {
    KestrumExport dialog(records, parent, wxID_ANY);
    dialog.ShowModal();
    return dialog.m_exported;
  });
}
