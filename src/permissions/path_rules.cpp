#include "permissions/path_rules.hpp"

#include <algorithm>
#include <system_error>

namespace papyra::ipc {
namespace {

// weakly_canonical resolves the links of the part that exists and keeps the
// rest as written, so a file about to be made is judged by its real folder.
std::optional<std::filesystem::path> resolve_links(const std::filesystem::path& path, FinalLink final_link) {
    std::error_code error;
    if (final_link == FinalLink::Keep && path.has_parent_path() && path != path.root_path()) {
        auto folder = std::filesystem::weakly_canonical(path.parent_path(), error);
        if (error) return std::nullopt;
        return folder / path.filename();
    }
    auto resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return std::nullopt;
    return resolved;
}

}  // namespace

bool PathRules::permits(const ScopePath& path) const {
    auto matches = [&path](const PathPattern& pattern) { return pattern.matches(path); };
    return !std::ranges::any_of(denied_, matches) && std::ranges::any_of(allowed_, matches);
}

std::optional<CheckedPath> PathRules::permit(std::string_view path, FinalLink final_link) const {
    const auto normal = normalise_scope_path(path);
    if (!normal || !permits(*normal)) return std::nullopt;
    const auto written = normal->path();
    const auto target = resolve_links(written, final_link);
    if (!target) return std::nullopt;
    if (*target != written) {
        const auto resolved = normalise_scope_path(target->string());
        if (!resolved || !permits(*resolved)) return std::nullopt;
    }
    return CheckedPath{written, *target};
}

}  // namespace papyra::ipc
