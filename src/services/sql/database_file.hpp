// Where a "sqlite:" URL's database lives: the text after the first ":" names
// a file in the application configuration folder, which is created (with its
// parents) on the way.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/result.hpp"

namespace papyra::services::sql {

// `config_folder` is absent when the environment names no such folder. A
// name that would lead out of the folder (absolute, or with "..") is refused
// like a URL without ":".
Result<std::filesystem::path> database_file(const std::optional<std::filesystem::path>& config_folder,
                                            std::string_view url);

}  // namespace papyra::services::sql
