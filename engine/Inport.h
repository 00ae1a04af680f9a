#pragma once
// Copies the pictures of an imported record into the diary under the record's own names.

#include "engine/Memo.h"

class Inport : public Memo {
 public:
  Inport();
  ~Inport() override;

  // True when the record's original picture was copied. A limit of -1 copies without scaling.
  // Under a limit a picture that cannot be read or fitted to it is not stored (false, no file
  // left); `leftOut` tells that the record named a picture that was not stored (also one the
  // folder does not hold).
  bool ImportRecordImages(const wxString& id, const wxString& time, const wxString& dispName,
                          const wxString& orgName, int limit, const wxString& sourceFolder,
                          wxString& newDisp, wxString& newOrg, bool* leftOut = nullptr);
};
