#pragma once
// Engine class of the record edit frame.

#include "engine/Config.h"

#include <wx/string.h>

class Edit : public Config {
 public:
  Edit();
  ~Edit() override;

  // Called after a month was saved; it has no lasting effect (an emptied month stays registered).
  void CheckEmptyMonthFile(const wxString& name) const;
};
