#pragma once
// Stand-in decoders: shell scripts in a program folder of their own that play the decoder that
// misbehaves, holds a picture or runs out of its time.

#include "engine/PictureDecoder.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include <wx/filefn.h>

#include <sys/stat.h>

#include <string>

// Puts the built program's decoder back when the test ends, however it ends.
class BuiltDecoderAfterwards {
 public:
  BuiltDecoderAfterwards() = default;
  ~BuiltDecoderAfterwards() { pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM); }
  BuiltDecoderAfterwards(const BuiltDecoderAfterwards&) = delete;
  BuiltDecoderAfterwards& operator=(const BuiltDecoderAfterwards&) = delete;
};

// A program folder whose decoder is a script: its first run does `firstRun`, every later run
// `laterRuns` (by default the built decoder). Empty when it cannot be written.
inline std::string StandInDecoderFolder(const ScratchFolder& scratch, const std::string& firstRun,
                                        const std::string& laterRuns = "exec '" TAVIMOR_BUILT_PROGRAM "/" +
                                                                       std::string(pictures::kDecoderName) + "'") {
  const std::string script = scratch.Path() + "/" + pictures::kDecoderName;
  const std::string body = "#!/bin/sh\n"
                           "if [ -e \"$0.ran\" ]; then " + laterRuns + "; fi\n"
                           ": > \"$0.ran\"\n" + firstRun + "\n";
  if (!WriteBytes(wxString::FromUTF8(script), body) || chmod(script.c_str(), 0755) != 0) return std::string();
  return scratch.Path();
}

// A first run that says it is ready and then holds the picture, working (so that its time is
// counted as spent on the picture), until the file `<folder>/go` is there; it then ends without
// an answer, and the picture goes to the next run (the built decoder). Its time is that of the
// picture's pixels: a picture of many keeps it held for seconds. While it holds, `<folder>/held`
// is there.
inline std::string HoldsUntilLetGo() {
  return "d=$(dirname \"$0\"); : > \"$d/held\"; printf R; while [ ! -e \"$d/go\" ]; do :; done; rm -f \"$d/held\"; "
         "exit 0";
}

// True while a decoder that HoldsUntilLetGo holds its picture.
inline bool DecoderHolds(const std::string& folder) { return wxFileExists(wxString::FromUTF8(folder + "/held")); }

// Lets a decoder that HoldsUntilLetGo go on.
inline bool LetDecoderGo(const std::string& folder) { return WriteBytes(wxString::FromUTF8(folder + "/go"), ""); }
