#pragma once
// A decoder that never decodes, for as long as the object lives: a program folder of its own whose
// decoder ends before it is ready, as one that cannot start or keeps failing on a loaded machine.
// Every picture of a diary is unreadable meanwhile (the program's own pictures need no decoder);
// the built program's decoder is back at the end.

#include "engine/PictureDecoder.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

class FailingDecoder {
 public:
  FailingDecoder() {
    const std::string script = m_folder.Path() + "/" + pictures::kDecoderName;
    if (!WriteBytes(wxString::FromUTF8(script), "#!/bin/sh\nexit 3\n") || chmod(script.c_str(), 0755) != 0)
      ADD_FAILURE() << "cannot write the failing decoder";
    pictures::StartDecoder(wxString::FromUTF8(m_folder.Path()));
  }
  ~FailingDecoder() { pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM); }
  FailingDecoder(const FailingDecoder&) = delete;
  FailingDecoder& operator=(const FailingDecoder&) = delete;

 private:
  ScratchFolder m_folder{"tavimor-failing-decoder"};
};
