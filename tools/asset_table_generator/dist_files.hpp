// The files of the built interface with their table keys.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace papyra::generator {

struct DistFile {
    std::string key;  // "/" and the path below the folder, "/assets/index.js"
    std::filesystem::path path;
};

// Every regular file below `dist` except dotfiles and what lies in dot
// folders, sorted by key byte for byte, the order the table's lookup needs.
std::vector<DistFile> list_dist_files(const std::filesystem::path& dist);

}  // namespace papyra::generator
