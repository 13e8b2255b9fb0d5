// Files the user hands the page from outside the window, by dropping them or
// by pasting what a file manager copied: the local files a "text/uri-list"
// names, and their contents with a name and a MIME type, as a web view that
// delivers such files gives them to the page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "ipc/invoke.hpp"

namespace papyra::services::fs {

struct HandedFile {
    std::string name;
    std::string mime_type;
    ipc::Bytes bytes;
};

// One paste or drop is held in memory several times over on its way into
// the page; above this the whole hand-over is refused.
inline constexpr std::uintmax_t kHandedFilesLimit = std::uintmax_t{256} << 20;

// The local paths of the list's file: addresses, in order; comments, other
// schemes, other hosts and broken escapes are left out.
std::vector<std::filesystem::path> local_paths_in_uri_list(std::string_view list);

// The regular files among the paths (folders and the rest are skipped, as
// is a file that cannot be read); an error when together they exceed limit.
Result<std::vector<HandedFile>> read_handed_files(const std::vector<std::filesystem::path>& paths,
                                                  std::uintmax_t limit = kHandedFilesLimit);

}  // namespace papyra::services::fs
