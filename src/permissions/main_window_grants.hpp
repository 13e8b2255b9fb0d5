#pragma once

#include <vector>

#include "permissions/grant_resolver.hpp"

namespace papyra {

inline constexpr char kMainWindowLabel[] = "main";

// What the window "main" is granted: every command the interface calls, for
// every path and URL it passes.
std::vector<GrantEntry> main_window_grants();

}  // namespace papyra
