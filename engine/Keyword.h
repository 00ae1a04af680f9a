#pragma once
// The diary's keyword list (keyword_list.cfg): one keyword per line, read and written whole.

#include "engine/Config.h"

#include <wx/arrstr.h>

class Keyword : public Config {
 public:
  Keyword();
  ~Keyword() override;

  // The folder is not read: the list is always that of the diary open now.
  wxArrayString ReadKeywordList(const wxString& folder);
  bool WriteKeywordList(const wxString& folder, const wxArrayString& keywords);
};
