#pragma once
// Whether a diary is this user's alone. A diary whose folders another user owns or may write can be
// changed under every step of a save (a month file swapped for a link, a folder for another), so it
// is never written; it is opened for reading only. A file system that keeps no owners and modes of
// its own (FAT, exFAT, NTFS: every entry shows the owner and mode the mount gave them all) tells
// nothing about other users, and its folders pass as they are.

#include <wx/string.h>

#include <optional>
#include <string>
#include <sys/types.h>

namespace ownership {

// Why another user can change a folder.
enum class Why {
  kOwnedByAnother,   // another user owns it
  kEveryoneWrites,   // every user may write it (the others' write right)
  kGroupWrites,      // its group may write it, and the group holds another user
  kCannotTell,       // its owner and rights could not be read
};

struct SharedFolder {
  wxString folder;
  Why why = Why::kCannotTell;
  wxString who;  // the owner's or the group's name (its number when it has none)
};

// The first folder of the diary that another user can change: the diary folder, then every folder
// below it (a link to a folder is followed, as every writer follows it; a folder is looked at once).
// Nothing when all are this process's user's alone, or when there is no diary folder.
std::optional<SharedFolder> FindFolderOthersCanChange(const wxString& diaryDir);

// Whether a file system keeps owners and modes per entry: false for the kinds that only show the
// mount's defaults. `type` is the statfs type number; `mountType` the type the mount table names,
// asked for only where the number stands for many (FUSE: "fuseblk" is an NTFS or exFAT drive).
bool KeepsOwners(long type, const std::string& mountType);
// Whether the file system that holds the open file `fd` keeps owners and modes (KeepsOwners of its
// type). One that cannot be told keeps them: whatever asks goes on checking.
bool KeepsOwnersOf(int fd);

// Whether a group holds a user other than `user` (as a member or as their first group). A group
// that cannot be looked up holds anyone.
bool GroupHoldsAnotherUser(gid_t group, uid_t user);

// What the user is told of a diary opened for reading only because of that folder: the folder, why
// and what to change.
wxString OthersCanChangeText(const SharedFolder& shared);
// Tells the user that the diary is opened for reading only (OthersCanChangeText).
void TellDiaryOthersCanChange(const SharedFolder& shared);

}  // namespace ownership
