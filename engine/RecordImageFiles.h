#pragma once
// A staged picture made ready as a record's two picture files: read, fitted and encoded in memory,
// with nothing of the diary written yet (Index::PrepareRecordImages), then put into the picture
// folder of the record's year under its names (Index::PutRecordImages). The work that takes long
// (the decoding of a large picture, its encoding) is all in the first step, which a user may stop.

#include <wx/string.h>

#include <string>

struct RecordImageFiles {
  enum class State {
    kNoneStaged,  // no picture is staged
    kReady,       // the files' bytes are here
    kNotFitted,   // the staged picture could not be read, or not fitted to the limit
    kNotMade,     // the staged file is gone or unreadable, or its name has no plain extension
    kStopped,     // the job was stopped before the files were ready
  };
  State state = State::kNoneStaged;
  // The extension of each file: the staged picture's own for a picture within the limit, else
  // "jpg". No display copy (an empty extension) below a limit of one pixel.
  wxString originalExtension;
  wxString displayExtension;
  std::string original;
  std::string display;
};
