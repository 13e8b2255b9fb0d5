// The staging folder of a restore: "restore-staging/<16 hex digits>" inside
// the application data folder. A restore extracts the archive's files there
// first and moves them to their places only after the pages were replaced, so
// a restore that fails, or is killed, never leaves a file among the stored
// ones; a failed restore removes its folder, and one left by a kill goes at
// the next start. Staged files are named by their order ("0", "1", …) and
// nothing of an entry's name reaches a path.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "core/unique_fd.hpp"

namespace papyra::services::archive {

inline constexpr char kStagingFolderName[] = "restore-staging";

class StagingFolder {
public:
    // A new empty folder below `app_data`.
    static Result<StagingFolder> create(const std::filesystem::path& app_data);

    // A folder this host made, named by the page; refused unless it is one.
    static Result<StagingFolder> existing(const std::filesystem::path& app_data, std::string_view folder);

    const std::filesystem::path& path() const { return path_; }

    // A new file for the next staged entry, open for writing.
    Result<std::pair<std::filesystem::path, UniqueFd>> new_file();

    // Whether `file` names a staged file of this folder.
    bool holds(const std::filesystem::path& file) const;

    // The folder and everything in it.
    Result<void> remove() const;

private:
    explicit StagingFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
    unsigned next_ = 0;
};

// Removes what restores killed before their end left behind.
void remove_stale_staging(const std::filesystem::path& app_data);

struct StagedMove {
    std::filesystem::path from;  // a staged file
    std::filesystem::path to;    // checked and resolved
};

// Moves the staged files to their places in order (a staged file named by
// several moves is copied to all but its last), then removes the folder.
Result<void> move_staged_files(const StagingFolder& folder, const std::vector<StagedMove>& moves);

}  // namespace papyra::services::archive
