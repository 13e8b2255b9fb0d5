// The staging folder of a restore: "restore-staging/<16 hex digits>" inside
// the application data folder. A restore extracts the archive's files there
// first and moves them to their places only after the pages were replaced, so
// a restore that fails, or is killed, never leaves a file among the stored
// ones; a failed restore removes its folder. Staged files are named by their
// order ("0", "1", …) and nothing of an entry's name reaches a path.
//
// Just before the pages are replaced, the restore records the moves it will
// make in its folder. A folder left by a kill goes at the next start unless
// it recorded its moves: then the page, which alone can tell whether the
// pages were stored, finishes the moves or discards the folder, so files of
// pages already stored are never thrown away.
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

    // The folder and everything in it, and the folder of staging folders when it is left empty.
    Result<void> remove() const;

private:
    explicit StagingFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
    unsigned next_ = 0;
};

// Removes the staging folders killed restores left, but those that recorded their moves.
void remove_stale_staging(const std::filesystem::path& app_data);

struct StagedMove {
    std::filesystem::path from;  // a staged file
    std::filesystem::path to;    // checked and resolved
};

// Records the moves in the folder, on the disk before it answers.
Result<void> record_moves(const StagingFolder& folder, const std::vector<StagedMove>& moves);

struct RecordedStaging {
    std::filesystem::path folder;
    std::vector<StagedMove> moves;
};

// The staging folders that recorded their moves, with the moves as recorded.
std::vector<RecordedStaging> recorded_staging(const std::filesystem::path& app_data);

// Moves the staged files to their places in order (a staged file named by
// several moves is copied to all but its last), then removes the folder. A
// move whose staged file is gone and whose destination is there was made
// before a kill, and is passed over.
Result<void> move_staged_files(const StagingFolder& folder, const std::vector<StagedMove>& moves);

}  // namespace papyra::services::archive
