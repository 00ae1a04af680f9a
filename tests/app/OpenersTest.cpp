// The start-up registration: every window that a lower folder opens through an opener of
// ui/Openers.h has its opener set once the application has registered them. An opener nobody sets
// opens nothing, silently, so a forgotten registration would ship a menu item that does nothing.

#include "app/TavimorApp.h"
#include "ui/Openers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct OpenerCase {
  const char* name;
  std::function<bool()> isSet;
  std::function<void()> unset;
};

// Every opener that ui/Openers.h declares; a new one there gets its row here.
const OpenerCase kOpeners[] = {
    {"MultiViewerRecords", [] { return ui::MultiViewerRecords.IsSet(); }, [] { ui::MultiViewerRecords.Set(nullptr); }},
    {"SimpleSearch", [] { return ui::SimpleSearch.IsSet(); }, [] { ui::SimpleSearch.Set(nullptr); }},
    {"AdvancedSearch", [] { return ui::AdvancedSearch.IsSet(); }, [] { ui::AdvancedSearch.Set(nullptr); }},
    {"ExportRecords", [] { return ui::ExportRecords.IsSet(); }, [] { ui::ExportRecords.Set(nullptr); }},
    {"DesignEditor", [] { return ui::DesignEditor.IsSet(); }, [] { ui::DesignEditor.Set(nullptr); }},
};

TEST(OpenersTest, StartUpRegistrationSetsEveryOpener) {
  for (const OpenerCase& opener : kOpeners) opener.unset();
  for (const OpenerCase& opener : kOpeners) EXPECT_FALSE(opener.isSet()) << opener.name;

  RegisterAllOpeners();
  for (const OpenerCase& opener : kOpeners) EXPECT_TRUE(opener.isSet()) << opener.name << " is not registered";

  // The other tests of this program set the openers they need themselves.
  for (const OpenerCase& opener : kOpeners) opener.unset();
}

}  // namespace
