#include "zone_rules.h"

namespace horalo {

// WebView2 carries its own ICU and zone rules, which nothing outside the engine can read.
std::string zone_rules_edition_in_use(const char *) { return {}; }

} // namespace horalo
