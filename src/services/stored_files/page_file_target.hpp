// Where a stored file of a page goes: "<app data>/<folder>/<page id>/<name>".
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.hpp"

namespace papyra::services::stored_files {

// The folder names of the two kinds of stored files.
inline constexpr std::string_view kImageFolder = "page-assets";
inline constexpr std::string_view kAttachmentFolder = "page-attachments";

// The path for the new file, its page folder made with its parents; an error
// when the folder is not one of the two, when the page id or the name could
// climb out of the folder, or when the folder cannot be made or is a link
// that leads out of the application data folder.
Result<std::filesystem::path> page_file_target(const std::filesystem::path& app_data, std::string_view folder,
                                               std::string_view page_id, std::string_view name);

}  // namespace papyra::services::stored_files
