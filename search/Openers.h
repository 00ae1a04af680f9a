#pragma once
// The search dialogs as the lower folders open them (see ui/Openers.h).

// Sets the openers of ui/Openers.h that the search folder defines; the application calls it at start.
void RegisterSearchOpeners();
