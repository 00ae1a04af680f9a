/*
 * Hands the program's start to wxWidgets, which creates and runs PA_TavimorApp.
 */
#include "app/TavimorApp.h"

wxIMPLEMENT_APP(PA_TavimorApp);
