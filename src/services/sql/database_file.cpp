/*
 * Turns a database URL into a path below the configuration folder, creating that folder before the
 * URL is looked at, so a refused URL can still leave a new folder behind.
 */
#include "services/sql/database_file.hpp"

#include <algorithm>
#include <system_error>

namespace papyra::services::sql {
namespace {

// Needed because operator/ drops its left side when the right side is absolute. Whole components
// are compared: "a..b" passes, "a/../b" does not.
bool stays_inside(const std::filesystem::path& name) {
    if (name.empty() || name.has_root_path()) return false;
    return std::none_of(name.begin(), name.end(), [](const auto& part) { return part == ".."; });
}

}  // namespace

Result<std::filesystem::path> database_file(const std::optional<std::filesystem::path>& config_folder,
                                            std::string_view url) {
    if (!config_folder) return make_error("No App config path was found!");
    std::error_code failure;
    std::filesystem::create_directories(*config_folder, failure);
    if (failure) return make_error("Couldn't create app config dir");

    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return make_error("Couldn't parse the connection string for DB!");
    // "sqlite:notes.db" gives "notes.db"; "sqlite:" gives an empty name, which is refused.
    const std::filesystem::path name(url.substr(colon + 1));
    if (!stays_inside(name)) return make_error("Couldn't parse the connection string for DB!");
    return *config_folder / name;
}

}  // namespace papyra::services::sql
