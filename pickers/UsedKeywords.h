#pragma once
// The keywords the stored records use, as the keyword editor adds them to its list. A keyword is
// read from its month line with the line's own bytes: a byte that is no UTF-8 (a hand edit in
// another encoding) shows as U+FFFD, and a list written as UTF-8 would keep that U+FFFD for good in
// place of the byte, so such a keyword is left out and named with its record. A U+FFFD the file
// holds as its own bytes is text: its keyword is taken.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

struct UsedKeywords {
  // Each keyword once, in the order of its first use; equal means equal to the letter.
  wxArrayString keywords;
  // The keywords left out, each once, as they show (each such byte as U+FFFD).
  wxArrayString leftOut;
  // The records that hold them, each once: its id and its time.
  struct Record {
    wxString id;
    wxString time;
  };
  std::vector<Record> recordsLeftOut;
};

// The keywords of the records of the month files, read in their order (a month named twice read
// once; a month that cannot be read gives none).
UsedKeywords ReadUsedKeywords(Index& index, const wxArrayString& monthFiles);
