// Whole-file writes and copies.
//
// A write or copy builds the new content under a temporary name in the
// target's folder and renames it over the target (ReplacementFile), so the
// target is never seen half written; only an append writes into the file
// itself. A target that exists must be a regular file: a folder, FIFO or
// device is refused rather than replaced or written into. A target that is a
// symbolic link is written through: the file it points to (as the scope
// check resolved it) gets the new content and the link stays.
#pragma once

#include <filesystem>

#include "core/result.hpp"
#include "ipc/invoke.hpp"
#include "permissions/path_rules.hpp"

namespace papyra::services::fs {

struct WriteOptions {
    bool append = false;  // add to the end of the file instead of replacing it
    bool create = true;   // make the file when it is missing; else a missing file fails
};

Result<void> write_whole_file(const ipc::CheckedPath& file, const ipc::Bytes& bytes, WriteOptions options);

// Writes all of `data` to the descriptor, going on after interrupted writes; false with errno set on failure.
bool write_all(int fd, const std::uint8_t* data, std::size_t size);

// The copy keeps the source's permission bits. It goes through a small
// buffer, so a file of any size can be copied; one larger than the free
// space of the target's disk is refused before anything is written.
Result<void> copy_regular_file(const ipc::CheckedPath& from, const ipc::CheckedPath& to);

}  // namespace papyra::services::fs
