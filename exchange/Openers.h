#pragma once
// The export dialog as the lower folders open it (see ui/Openers.h).

// Sets the openers of ui/Openers.h that the exchange folder defines; the application calls it at start.
void RegisterExchangeOpeners();
