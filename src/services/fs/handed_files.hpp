// Files the user hands the page from outside the window, by dropping them or
// by pasting what a file manager copied: the local files a "text/uri-list"
// names, each with a name and a MIME type. A file on the disk is not read:
// the page stores it by having the host copy it (see HandedFileRegistry);
// only a file made in memory (a pasted screenshot) carries its bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/invoke.hpp"

namespace papyra::services::fs {

struct HandedFile {
    std::string name;
    std::string mime_type;
    ipc::Bytes bytes;                             // a file made in memory
    std::optional<std::filesystem::path> source;  // else the file on the disk, links resolved
    std::uint64_t size = 0;
};

// The local paths of the list's file: addresses, in order; comments, other
// schemes, other hosts and broken escapes are left out.
std::vector<std::filesystem::path> local_paths_in_uri_list(std::string_view list);

// The regular files among the paths, by their place on the disk (folders and
// the rest are skipped, as is a file that cannot be opened). The MIME type is
// guessed from the name and the file's first bytes.
std::vector<HandedFile> find_handed_files(const std::vector<std::filesystem::path>& paths);

}  // namespace papyra::services::fs
