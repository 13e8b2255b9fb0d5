/*
 * Compiles one path pattern into runs of component tests, split at each "**", and lets star_match
 * lay them over a path's components. The constructor does the folder lookup, so matching only
 * compares text. A variable that cannot be resolved sets a flag, which matching reads before the
 * runs.
 */
#include "permissions/path_pattern.hpp"

#include "permissions/ascii.hpp"
#include "permissions/star_match.hpp"

namespace papyra::ipc {

PathPattern::PathPattern(std::string_view pattern, const platform::BaseDirectories& directories) : runs_(1) {
    std::vector<std::string> parts;
    split_path_components(pattern, parts);

    std::size_t first_glob = 0;
    if (!parts.empty() && parts.front().starts_with('$')) {
        const auto variable = platform::base_directory_from_variable(parts.front());
        const auto folder = variable ? directories.resolve(*variable) : std::nullopt;
        if (!folder) {
            // The flag is needed because the single empty run left here would match the root,
            // which has no components.
            matches_nothing_ = true;
            return;
        }
        std::vector<std::string> folder_parts;
        // Checked paths hold no "..", so an unnormalised folder such as /a/../b could not match
        // them.
        split_path_components(folder->lexically_normal().string(), folder_parts);
        for (auto& part : folder_parts) runs_.back().emplace_back(std::move(part));
        first_glob = 1;
    }
    for (std::size_t i = first_glob; i < parts.size(); ++i) {
        if (parts[i] == "**") {
            runs_.back().emplace_back(AnyComponent{});
            runs_.emplace_back();
        } else {
            runs_.back().emplace_back(WildcardPattern(std::move(parts[i]), LetterCase::IgnoreAscii));
        }
    }
}

bool PathPattern::matches(const ScopePath& path) const {
    if (matches_nothing_) return false;
    return star_match(runs_, path.components, [](const Component& component, const std::string& name) {
        if (const auto* literal = std::get_if<std::string>(&component)) {
            return ascii_equal_ignoring_case(*literal, name);
        }
        if (const auto* glob = std::get_if<WildcardPattern>(&component)) return glob->matches(name);
        return true;
    });
}

}  // namespace papyra::ipc
