#pragma once
// The design editor as the lower folders open it (see ui/Openers.h).

// Sets the openers of ui/Openers.h that the design folder defines; the application calls it at start.
void RegisterDesignOpeners();
