// The allow and deny patterns of a scope, deciding each path twice: as it
// was written (normalised) and as the system reaches it, with the symbolic
// links on its way resolved. A link planted below an allowed folder then
// reaches no denied folder (the web view's own data) and nothing outside the
// allowed ones. A path is refused when a deny pattern matches either form,
// else allowed when allow patterns match both.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "permissions/path_pattern.hpp"

namespace papyra::ipc {

// Whether a link in the path's last component is followed: content commands
// reach the file it points to, while removing takes the link itself.
enum class FinalLink { Follow, Keep };

struct CheckedPath {
    std::filesystem::path path;    // normalised as written; what errors name
    std::filesystem::path target;  // links resolved when checked; what to open
};

class PathRules {
public:
    void allow(PathPattern pattern) { allowed_.push_back(std::move(pattern)); }
    void deny(PathPattern pattern) { denied_.push_back(std::move(pattern)); }

    // Nothing when either form is refused, or the links cannot be resolved.
    std::optional<CheckedPath> permit(std::string_view path, FinalLink final_link) const;

private:
    bool permits(const ScopePath& path) const;

    std::vector<PathPattern> allowed_;
    std::vector<PathPattern> denied_;
};

}  // namespace papyra::ipc
