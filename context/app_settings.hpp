// The configuration half of the application context: identity, the window
// "main", the content security policy, the asset-protocol scope and the
// service settings. Every value is a constant of the build.
#pragma once

#include "context/app_context.hpp"

namespace papyra {

inline constexpr SemanticVersion kAppVersion{0, 2, 1};

// The page database, as the SQL service opens it and the interface loads it.
inline constexpr char kDatabaseUrl[] = "sqlite:papyra.db";

AppSettings app_settings();

}  // namespace papyra
