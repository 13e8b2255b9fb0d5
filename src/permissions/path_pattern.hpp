// A path pattern of a scope, compiled against this run's folders. A first
// component that is a path variable ("$APPDATA") stands for its folder, whose
// components match literally even when a folder name holds "*" or "?". The
// other components are globs within one component ("*" any run, "?" one
// character, never a separator; a leading dot needs no literal dot) and "**"
// alone stands for one or more components below that point, so "$APPDATA/**"
// does not match the folder itself. ASCII letters match regardless of case.
// Patterns not starting with a variable are taken from the root, so "**"
// matches every path but the root. A variable this run cannot
// resolve, or a "$" name that is no path variable, makes the pattern match
// nothing.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "permissions/scope_path.hpp"
#include "permissions/wildcard_pattern.hpp"
#include "platform/base_directory.hpp"

namespace papyra::ipc {

class PathPattern {
public:
    PathPattern(std::string_view pattern, const platform::BaseDirectories& directories);

    bool matches(const ScopePath& path) const;

private:
    // The one component that a "**" needs at least.
    struct AnyComponent {};
    // A folder name taken literally, a glob from the pattern's text, or the
    // first component below a "**".
    using Component = std::variant<std::string, WildcardPattern, AnyComponent>;

    std::vector<std::vector<Component>> runs_;  // the components between "**"s
    bool matches_nothing_ = false;
};

}  // namespace papyra::ipc
