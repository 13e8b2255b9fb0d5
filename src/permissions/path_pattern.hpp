// A path pattern of a scope, compiled against this run's folders. A first
// component that is a path variable ("$APPDATA") stands for its folder, whose
// components match literally even when a folder name holds "*" or "?". The
// other components are globs within one component ("*" any run, "?" one
// character, never a separator; a leading dot needs no literal dot) and "**"
// alone stands for any number of components, none included. ASCII letters
// match regardless of case. Patterns not starting with a variable are taken
// from the root, so "**" matches every path. A variable this run cannot
// resolve, or a "$" name that is no path variable, makes the pattern match
// nothing.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "permissions/wildcard_pattern.hpp"
#include "permissions/scope_path.hpp"
#include "platform/base_directory.hpp"

namespace papyra::ipc {

class PathPattern {
public:
    PathPattern(std::string_view pattern, const platform::BaseDirectories& directories);

    bool matches(const ScopePath& path) const;

private:
    // A folder name taken literally, or a glob from the pattern's text.
    using Component = std::variant<std::string, WildcardPattern>;

    std::vector<std::vector<Component>> runs_;  // the components between "**"s
    bool matches_nothing_ = false;
};

}  // namespace papyra::ipc
