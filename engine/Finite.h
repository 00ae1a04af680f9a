#pragma once
// The diary's fixed-phrase list (finite_list.cfg): name, U+0007, text, U+0007 per line.

#include "engine/Config.h"

#include <wx/arrstr.h>

class Finite : public Config {
 public:
  Finite();
  ~Finite() override;

  // The folder is not read: the list is always that of the diary open now.
  wxArrayString ReadFixedPhrases(const wxString& folder);
  bool WriteFixedPhrases(const wxString& folder, const wxString& content);
};
