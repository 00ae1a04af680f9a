#pragma once
// The start-up password: one crypt hash in share/tavimor/design/user.cfg of the program folder.

#include "engine/Config.h"

class Password : public Config {
 public:
  Password();
  ~Password() override;

  bool IsPasswordSet();
  // True when a password file existed and is gone now.
  bool ClearPassword();
  // Stores the hash of the password with a fresh salt. True when the file was written.
  bool SetPassword(const wxString& password);
  bool CheckPassword(const wxString& typed);
};
