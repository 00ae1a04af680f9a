/*
 * Registers the design editor as ui::DesignEditor's opener, returning whether settings changed.
 */
#include "design/Openers.h"

#include "design/P_DesignEditer.h"
#include "ui/Openers.h"

void RegisterDesignOpeners() {
  ui::DesignEditor.Set([](wxWindow* parent) {
    P_DesignEditer editor(parent, wxID_ANY);
    editor.ShowModal();
    return editor.m_changed;
  });
}
