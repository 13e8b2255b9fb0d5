// A new file written beside the one it replaces and renamed over it only once
// all of it is on the disk, so that a crash or a failed write leaves either
// the old file or the new one, never a part of either. Until commit() the new
// file has a hidden temporary name in the target's own folder (a rename is
// atomic only within one file system); dropping the object uncommitted
// deletes it again.
#pragma once

#include <filesystem>
#include <optional>

#include <sys/types.h>

#include "core/result.hpp"
#include "core/unique_fd.hpp"

namespace papyra::services::fs {

class ReplacementFile {
public:
    // `mode`: permission bits to carry over (only read and write are kept);
    // without them the file gets those of any newly created file (0666 less
    // the umask). Failures read "cannot write <target>: …".
    static Result<ReplacementFile> create(std::filesystem::path target, std::optional<mode_t> mode);

    ~ReplacementFile();
    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int fd() const { return fd_.get(); }

    // Flushes the data to the disk, then renames the file over the target.
    Result<void> commit();

private:
    ReplacementFile(std::filesystem::path target, std::filesystem::path temporary, UniqueFd fd);

    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty once committed or moved from
    UniqueFd fd_;
};

}  // namespace papyra::services::fs
