#pragma once
// An environment variable set for as long as the object lives; at its end the variable gets back
// the value it had, or is unset again when it had none, however the test leaves the scope.

#include <wx/string.h>
#include <wx/utils.h>

class ScopedEnv {
 public:
  ScopedEnv(const wxString& name, const wxString& value) : m_name(name) {
    m_had = wxGetEnv(name, &m_previous);
    wxSetEnv(name, value);
  }
  ~ScopedEnv() {
    if (m_had)
      wxSetEnv(m_name, m_previous);
    else
      wxUnsetEnv(m_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  wxString m_name;
  wxString m_previous;
  bool m_had = false;
};
