#pragma once
// This user's seal key (engine/StagingSeal.h): where it lives, how it is made, and what passes as
// this user's own.
// The key is a file of 32 random bytes in the program folder (the working folder that holds
// current.cfg), one per user ("<program folder>/.seal-<user id>.key"), made at first need, never
// through a link and never over a file that stands. Only a plain file with one name and the key's
// length is used; where the file system keeps owners and modes, only one of this user with mode
// 0600 (anything else someone else could have put there, or read). A drive that keeps none (FAT,
// exFAT, NTFS: every file shows the mount's owner and mode, and chmod changes nothing; the same
// rule the diary's ownership check uses) tells nothing about other users, so the owner and mode it
// shows are not asked for there: a program folder on a USB stick keeps its key like any other.

#include <wx/string.h>

#include <cstddef>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace seal {

// The length of a key, in bytes.
extern const size_t kKeyLength;

// The key file of this user in the program folder.
wxString KeyPath();

// What a file at the key's path is, by its attributes.
enum class KeyFile {
  kOwn,        // this user's key
  kBeingMade,  // this user's, shorter than a key: another process is writing it now
  kRefused,    // not a key of this user: never used, never replaced
};
// `keepsOwners`: whether the file system that holds the file keeps owners and modes per entry
// (ownership::KeepsOwners); `user`: the user the key is for.
KeyFile JudgeKeyFile(const struct stat& info, bool keepsOwners, uid_t user);

// Why no key can be had, for the user to be told what to do about it.
enum class KeyTrouble {
  kNone,        // the key is there, or was made now
  kNotOwnFile,  // something stands at the key's path that does not pass as this user's key
  kCannotMake,  // there is no key file and none can be made (the program folder cannot be written)
};

// This user's key as its file holds it: false when no file there passes. Never makes one.
bool ReadKey(std::string& key);
// This user's key, made first when there is none: kNone with `key` filled, or why none can be had.
KeyTrouble ReadOrMakeKey(std::string& key);
// The same, when only whether a key can be had matters (the key is not kept).
KeyTrouble TroubleWithKey();

}  // namespace seal
