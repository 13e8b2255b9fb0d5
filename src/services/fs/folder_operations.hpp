// Folders and entries: make, remove, list, describe and test for existence.
//
// Entries are taken as they are, links included: removing a symbolic link
// removes the link, never what it points to, and a recursive removal does not
// follow links out of the folder it empties; a listing describes each entry
// itself (a link is reported as a link, not as what it points to). The
// existence test and the description follow links, so a link to nothing does
// not exist and a link to a file is described as that file.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/result.hpp"

namespace papyra::services::fs {

// `recursive`: make missing parents too, and succeed when the folder exists.
Result<void> make_folder(const std::filesystem::path& path, bool recursive);

// `recursive`: a folder goes with everything in it; else only a file, a link
// or an empty folder can be removed. A missing entry fails either way.
Result<void> remove_entry(const std::filesystem::path& path, bool recursive);

// [{name, isDirectory, isFile, isSymlink}, …] in the order the system lists them.
Result<nlohmann::json> list_folder(const std::filesystem::path& path);

// False when the path or one of its folders is missing; other failures to
// look (no permission to search a folder, say) are errors.
Result<bool> entry_exists(const std::filesystem::path& path);

// {isFile, isDirectory, isSymlink, size} of what the path names, without
// opening it: a caller learns a file's size before it reads the file.
Result<nlohmann::json> describe_entry(const std::filesystem::path& path);

}  // namespace papyra::services::fs
