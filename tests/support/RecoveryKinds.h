/*
 * Turns the boxes a test saw, in the order shown, into a short list of kinds by matching the start
 * of each box's message against a fixed table of texts. Several texts share one kind, so "undone"
 * arises alike from the record edit frame, the Edit window or a restore. A message that starts
 * with none of the texts becomes "?" followed by its first line, so an unknown text shows in a
 * failing comparison instead of counting as some kind.
 */
#pragma once
// What the boxes of a diary's opening said, each by the kind of thing it tells ("undone", "put
// back", "question", ...), joined by ", ": the cut-off tests hold a table of steps against these.
// The texts are the program's own and their English translations.

#include "support/CommonDialogs.h"

#include <wx/string.h>

#include <utility>
#include <vector>

// Each box gives exactly one kind; an empty `told` gives an empty string, which the loop leaves
// untouched.
inline wxString RecoveryKinds(const std::vector<ShownBox>& told) {
  // Built once, on the first call. Matching is by exact, case-sensitive prefix, so a start text
  // here must equal the opening of its message word for word; the longer texts tell apart messages
  // that open alike, such as the "replaced", "moved" and "question" ones.
  static const std::vector<std::pair<const char*, const char*>> kinds = {
      {"undone", "A save of the record edit frame that did not finish was found and undone."},
      {"undone", "A save in the Edit window that did not finish was found and undone."},
      {"undone", "A restore that did not finish was found and undone."},
      {"finished", "The last save of the record edit frame had finished"},
      {"finished", "The last save in the Edit window had finished"},
      {"finished", "Recovery finished"},
      {"commit's version", "A save of the record edit frame that did not finish was found, but another installation"},
      {"commit's version", "A save in the Edit window that did not finish was found, but another installation"},
      {"commit's version", "A restore that did not finish was found, but another installation"},
      {"put back", "A save or restore with a mark this installation cannot check (another installation's, or"},
      {"put back", "Of the files that save or restore had set aside, these were put back"},
      {"replaced", "A save or restore that did not finish had already replaced these month files. Every record"},
      {"replaced", "A save or restore with a mark this installation cannot check had replaced these month files; "
                   "whether it finished, this installation cannot tell. Every record"},
      {"held back", "These months were put back without records that stand in another month file"},
      {"moved", "A save or restore that did not finish had already replaced these month files, and had moved records"},
      {"moved", "A save or restore with a mark this installation cannot check had replaced these month files, and had "
                "moved records"},
      {"may stand twice", "These records were put back into the diary and may stand twice there"},
      {"moved, not added", "Records of these earlier files stand in another year under another ID"},
      {"kept new", "That save or restore had made these files for the diary"},
      {"notes kept", "These set-aside month files hold lines that are no records"},
      {"kept", "Files of a save or restore were found in the diary folder that this installation cannot tell"},
      {"not settled", "These files of that save or restore could not be settled with the diary"},
      {"kept edits", "That save had written these month files with its edits and had not put them into the diary"},
      {"kept unpacked", "That restore had unpacked these files and had not put them in"},
      {"unpacked dropped", "The files that restore had unpacked and not put in were removed"},
      {"kept earlier", "Another installation had put months back without records that stand in other month files"},
      {"question", "A save or restore that did not finish had already replaced these month files, and records"},
      {"question", "A save or restore with a mark this installation cannot check had replaced these month files, and "
                   "records"},
      {"added", "The records of the earlier files that the diary lacked were added"},
      {"left set aside", "These months stay as the save or restore that did not finish left them"},
      {"left set aside", "These months stay as that save or restore left them"},
  };
  wxString said;
  for (const ShownBox& box : told) {
    // Fallback when no start text matches: a message "Disk full\nTry again" gives "?Disk full".
    wxString kind = "?" + box.message.BeforeFirst('\n');
    for (const auto& [name, start] : kinds)
      if (box.message.StartsWith(start)) {
        // The first entry in table order that matches wins; no later entry is tried.
        kind = name;
        break;
      }
    // The separator goes only between kinds: boxes of kinds undone, then question, give "undone,
    // question".
    said << (said.empty() ? "" : ", ") << kind;
  }
  return said;
}
