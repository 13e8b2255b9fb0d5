#include "tools/asset_table_generator/dist_files.hpp"

#include <algorithm>
#include <stdexcept>

namespace papyra::generator {
namespace fs = std::filesystem;

std::vector<DistFile> list_dist_files(const fs::path& dist) {
    if (!fs::is_directory(dist)) throw std::runtime_error(dist.string() + " is not a folder");
    std::vector<DistFile> files;
    for (auto it = fs::recursive_directory_iterator(dist); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path().filename().string().starts_with('.')) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        files.push_back({"/" + it->path().lexically_relative(dist).generic_string(), it->path()});
    }
    std::sort(files.begin(), files.end(), [](const DistFile& a, const DistFile& b) { return a.key < b.key; });
    return files;
}

}  // namespace papyra::generator
