#pragma once
// The seal on what a save leaves in the diary folder for the next start to act on (a staging
// folder's marker, plan and links list; a kept copy's name and its step's note): a keyed hash
// (HMAC-SHA-256, GLib's) of the text and of where it stands, with a key of this installation's
// user in the program folder. A diary folder may come from anywhere and other people may write in
// it; they can copy a seal but never make one for other text, so what the next start obeys is only
// what this installation wrote. The key, and what passes as this user's, is engine/SealKey.h's.

#include "engine/SealKey.h"

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace seal {

// The length of the line a seal adds to a text.
extern const size_t kSealLineLength;

// Adds the seal line to `text` for `context` (what the text is and where it stands, e.g. a
// staging folder's name and the file's role), making the key when there is none yet. False,
// `text` unchanged, when no key can be had: nothing is to be written then.
bool Seal(std::string& text, const std::string& context);
// True when `bytes` end with a seal line of this installation for `context`; `text` gets the
// bytes before it. Never makes a key.
bool Unseal(const std::string& bytes, const std::string& context, std::string& text);
// True when the key is had, made when there is none yet (and held from now on while a KeyHeld
// stands): asked before anything is written that a seal is to be put on.
bool CanSeal();
// Reads a sealed file: true, with the text inside its seal, only when the path names a plain file
// with one name (a link is never followed) of at most `largest` bytes of text, and its seal is
// valid. Nothing is read past that bound.
bool ReadSealed(const wxString& path, const std::string& context, size_t largest, std::string& text);

// A mark of `token` only this installation can give (letters and digits): `mark` gets it. With
// `makeKey` false a missing key gives false.
bool MarkOf(const std::string& token, bool makeKey, std::string& mark);
// The length of what MarkOf gives.
extern const size_t kMarkLength;

// While one stands, the key is read from its file once and held: a command that seals or checks
// many files (a save, a start's recovery) reads the key file once, not once for each. The next
// command reads it afresh. Nests.
class KeyHeld {
 public:
  KeyHeld();
  ~KeyHeld();
  KeyHeld(const KeyHeld&) = delete;
  KeyHeld& operator=(const KeyHeld&) = delete;
};

// The keyed hash of `data` under `key`, in lower-case hex.
std::string KeyedHash(const std::string& key, const std::string& data);

}  // namespace seal
