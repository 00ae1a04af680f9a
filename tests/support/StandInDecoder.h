#pragma once
// Stand-in decoders: shell scripts in a program folder of their own that play the decoder that
// misbehaves, holds a picture or runs out of its time.

#include "engine/PictureDecoder.h"
#include "engine/PictureWire.h"
#include "support/ProgramFolder.h"
#include "support/ScratchFolder.h"

#include <wx/filefn.h>
#include <wx/timer.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>

// Puts the built program's decoder back when the test ends, however it ends.
class BuiltDecoderAfterwards {
 public:
  BuiltDecoderAfterwards() = default;
  ~BuiltDecoderAfterwards() { pictures::StartDecoder(TAVIMOR_BUILT_PROGRAM); }
  BuiltDecoderAfterwards(const BuiltDecoderAfterwards&) = delete;
  BuiltDecoderAfterwards& operator=(const BuiltDecoderAfterwards&) = delete;
};

// A program folder whose decoder is a script: its first `firstRuns` runs do `firstRun`, every later
// run `laterRuns` (by default the built decoder). Empty when it cannot be written.
inline std::string StandInDecoderFolder(const ScratchFolder& scratch, const std::string& firstRun,
                                        const std::string& laterRuns = "exec '" TAVIMOR_BUILT_PROGRAM "/" +
                                                                       std::string(pictures::kDecoderName) + "'",
                                        int firstRuns = 1) {
  const std::string script = scratch.Path() + "/" + pictures::kDecoderName;
  const std::string body = "#!/bin/sh\n"
                           "ran=$(cat \"$0.ran\" 2>/dev/null || echo 0)\n"
                           "echo $((ran + 1)) > \"$0.ran\"\n"
                           "if [ \"$ran\" -ge " + std::to_string(firstRuns) + " ]; then " + laterRuns + "; fi\n" +
                           firstRun + "\n";
  if (!WriteBytes(wxString::FromUTF8(script), body) || chmod(script.c_str(), 0755) != 0) return std::string();
  return scratch.Path();
}

// A run that says it is ready, takes a request's header, says that it holds the picture and dies:
// to the program, a decoder brought down by the picture.
inline std::string DiesHoldingThePicture() {
  return "printf R; head -c " + std::to_string(sizeof(pictures::wire::RequestHeader)) +
         " >/dev/null; printf H >&3; kill -KILL $$";
}

// A first run that says it is ready and then holds the picture, working (so that its time is
// counted as spent on the picture), until the file `<folder>/go` is there; it then ends without
// an answer, and the picture goes to the next run (the built decoder). Its time is that of the
// picture's pixels: a picture of many keeps it held for seconds. While it holds, `<folder>/held`
// is there. With `end` given, it ends so once let go (a kill, for a decoder that dies on it).
inline std::string HoldsUntilLetGo(const std::string& end = "exit 0") {
  return "d=$(dirname \"$0\"); : > \"$d/held\"; printf R; while [ ! -e \"$d/go\" ]; do :; done; rm -f \"$d/held\"; " +
         end;
}

// A decoder's run that dies at once.
constexpr char kDiesAtOnce[] = "kill -KILL $$";

// True while a decoder that HoldsUntilLetGo holds its picture.
inline bool DecoderHolds(const std::string& folder) { return wxFileExists(wxString::FromUTF8(folder + "/held")); }

// Lets a decoder that HoldsUntilLetGo go on.
inline bool LetDecoderGo(const std::string& folder) { return WriteBytes(wxString::FromUTF8(folder + "/go"), ""); }

// How many runs of the stand-in decoder of `folder` began (each a decoder the program started).
inline int DecoderRuns(const std::string& folder) {
  return std::atoi(ReadBytes(wxString::FromUTF8(folder + "/" + pictures::kDecoderName + ".ran")).c_str());
}

// A decoder that HoldsUntilLetGo and was ended while it held (its request given up) leaves its mark
// behind: taken away, DecoderHolds tells again of a run that holds.
inline bool ForgetEndedHold(const std::string& folder) { return wxRemoveFile(wxString::FromUTF8(folder + "/held")); }

// Watches, from within whatever wait the window's thread is in, for a decoder that HoldsUntilLetGo
// to hold its picture; then calls `whileHeld` (still held) and lets the decoder go. The timer's
// ticks are themselves the window's events: they come only while the window's thread answers.
class LetGoOnceHeld {
 public:
  LetGoOnceHeld(const std::string& folder, std::function<void()> whileHeld) {
    m_timer.Bind(wxEVT_TIMER, [this, folder, whileHeld](wxTimerEvent&) {
      if (!DecoderHolds(folder)) return;
      m_timer.Stop();
      m_held = true;
      if (whileHeld) whileHeld();
      LetDecoderGo(folder);
    });
    m_timer.Start(20);
  }
  ~LetGoOnceHeld() { m_timer.Stop(); }
  LetGoOnceHeld(const LetGoOnceHeld&) = delete;
  LetGoOnceHeld& operator=(const LetGoOnceHeld&) = delete;

  // True once the decoder was seen holding.
  bool Held() const { return m_held; }

 private:
  wxTimer m_timer;
  bool m_held = false;
};
