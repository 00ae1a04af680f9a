#pragma once
// The lock of a diary: a file in the diary folder that the process which has the diary open holds
// an advisory lock on.

// The name of the lock file in the diary folder. It is never part of the diary: a backup leaves
// it out and a restore never brings one in.
inline constexpr char kDiaryLockFileName[] = ".tavimor.lock";
