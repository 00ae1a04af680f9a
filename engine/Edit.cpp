#include "engine/Edit.h"

Edit::Edit() = default;
Edit::~Edit() = default;

// An emptied month stays registered on purpose: the registry only ever grows, and an empty month
// file simply contributes no records.
void Edit::CheckEmptyMonthFile(const wxString&) const {}
