// The scripts the window shell injects into every page before the page's own
// scripts run. Their text is compiled in next to the asset table, which
// carries their hashes for the page's content security policy.
#pragma once

#include <span>
#include <string_view>

namespace papyra {

struct PageScript {
    std::string_view name;    // the file name, "ipc.js"
    std::string_view source;  // placeholders such as __PAPYRA_INVOKE_KEY__ are filled in per run
};

std::span<const PageScript> embedded_page_scripts();

}  // namespace papyra
