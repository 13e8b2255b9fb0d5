// Turns the permissions and sets granted to a window into the tables' grants
// and scopes. A set stands for its members, recursively; each permission
// gives one grant per command it allows or denies; an entry given with its
// own allow and deny lists gives all its commands one new command scope,
// numbered from 1 in entry order; a permission without commands adds its
// scope lists to its service's global scope; a permission limited to other
// systems than the target adds nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "permissions/permission_table.hpp"

namespace papyra {

struct GrantEntry {
    // "<manifest key>:<identifier>" ("fs:allow-read", "core:default"), or a
    // bare identifier for the program's own manifest.
    std::string identifier;
    std::optional<ScopeRules> scope;
};

// Adds the grants of one window to `table`, whose manifests must already be
// in place. An identifier that names nothing is a mistake in the built-in
// lists and throws std::logic_error.
void resolve_grants(PermissionTable& table, std::span<const GrantEntry> entries, std::string_view window_label,
                    TargetPlatform platform);

}  // namespace papyra
