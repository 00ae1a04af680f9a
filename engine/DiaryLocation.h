#pragma once
// What the start-up check found of the diary location, and what it did on its own.

enum class DiaryLocation {
  Named,       // current.cfg names a diary settings file: nothing to do
  Lost,        // current.cfg names none: the user is to point at the diary's settings file
  Adopted,     // no current.cfg: the program folder's diary is selected now
  Created,     // no current.cfg and no diary: a first one was made in the program folder
  NotCreated,  // no current.cfg and no diary, and none could be made in the program folder
};
