// Opening and reading files that must be regular files.
//
// The type is tested with stat before the file is opened, so a device or a
// FIFO is never opened at all: reading /dev/zero never ends, opening a FIFO
// waits for a writer, and opening some devices has effects of its own. The
// open itself uses O_NONBLOCK and the type is tested again on the open
// descriptor, in case the name was pointed elsewhere in between. The scope
// check resolved the symbolic links already: the file is opened at the path
// it reached, without following a last link planted there since.
// Files under /proc, /sys and /dev count as no regular files, wherever the
// path that led there was written.
#pragma once

#include <cstdint>
#include <filesystem>

#include <sys/stat.h>

#include "core/result.hpp"
#include "ipc/invoke.hpp"
#include "permissions/path_rules.hpp"
#include "core/unique_fd.hpp"

namespace papyra::services::fs {

struct OpenFile {
    UniqueFd fd;
    struct stat status {};
};

// Opens `file.target`; failures read "cannot read <file.path>: …".
Result<OpenFile> open_regular_file(const ipc::CheckedPath& file);

// The most a whole-file read holds: the page takes the bytes as one
// ArrayBuffer, and the host keeps them until the page has fetched them.
inline constexpr std::uint64_t kMaxWholeFileBytes = std::uint64_t{2} << 30;

// The whole file, however much it grew or shrank since it was opened. A file
// beyond kMaxWholeFileBytes, or one there is not memory enough for, fails
// with "cannot read <path>: too large to hold in memory".
Result<ipc::Bytes> read_whole_file(const ipc::CheckedPath& file);

}  // namespace papyra::services::fs
