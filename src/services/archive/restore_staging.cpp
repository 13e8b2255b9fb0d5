/*
 * Keeps a restore's files in a randomly named folder until they can be moved. create makes the
 * folder, new_file hands out numbered files in it, record_moves writes the planned moves to
 * moves.json, and move_staged_files carries them out and removes the folder. A record that reads
 * back whole sets a folder apart later: remove_stale_staging keeps it and recorded_staging lists
 * it, so that another run can resume through existing.
 */
#include "services/archive/restore_staging.hpp"

#include <fcntl.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "services/fs/file_error.hpp"
#include "services/fs/file_writing.hpp"
#include "services/fs/replacement_file.hpp"

namespace papyra::services::archive {
namespace {

constexpr std::size_t kNameDigits = 16;

// Sixteen digits of four random bits each, 64 bits in all.
std::string random_name() {
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string name;
    for (std::size_t index = 0; index < kNameDigits; ++index) name += "0123456789abcdef"[digit(source)];
    return name;
}

constexpr char kMovesName[] = "moves.json";

// Accepts exactly the form random_name makes, so "..", an empty name or upper-case digits do not
// pass.
bool is_staging_name(const std::string& name) {
    return name.size() == kNameDigits &&
           std::ranges::all_of(name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The moves a folder recorded; none when it recorded none or the record is
// not whole (a kill while it was written came before the pages were stored).
std::optional<std::vector<StagedMove>> recorded_moves(const std::filesystem::path& folder) {
    std::ifstream in(folder / kMovesName, std::ios::binary);
    if (!in) return std::nullopt;
    // With exceptions off, broken JSON gives a discarded value, which is not an array and so ends
    // at the next check. An empty array passes and counts as a record of no moves.
    const auto record = nlohmann::json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
    if (!record.is_array()) return std::nullopt;
    std::vector<StagedMove> moves;
    for (const auto& move : record) {
        if (!move.is_array() || move.size() != 2 || !move[0].is_string() || !move[1].is_string()) return std::nullopt;
        moves.push_back({move[0].get<std::string>(), move[1].get<std::string>()});
    }
    return moves;
}

Result<void> check_staged(const StagingFolder& folder, const std::vector<StagedMove>& moves) {
    for (const auto& move : moves) {
        if (!folder.holds(move.from)) return make_error("not a staged file: " + move.from.string().substr(0, 200));
    }
    return {};
}

}  // namespace

Result<StagingFolder> StagingFolder::create(const std::filesystem::path& app_data) {
    const auto root = app_data / kStagingFolderName;
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) return fs::file_error("cannot create folder", root, error);
    auto path = root / random_name();
    if (!std::filesystem::create_directory(path, error))
        return fs::file_error("cannot create folder", path, error ? error.message() : "exists");
    return StagingFolder(std::move(path));
}

Result<StagingFolder> StagingFolder::existing(const std::filesystem::path& app_data, std::string_view folder) {
    const std::filesystem::path path(folder);
    // The parent is compared as written, not resolved on the disk, so another spelling of the same
    // folder is refused.
    if (path.parent_path() != app_data / kStagingFolderName || !is_staging_name(path.filename().string()))
        return make_error("not a staging folder: " + path.string().substr(0, 200));
    return StagingFolder(path);
}

Result<std::pair<std::filesystem::path, UniqueFd>> StagingFolder::new_file() {
    auto file = path_ / std::to_string(next_++);
    // O_EXCL makes a name already there an error instead of writing into that file; a folder
    // opened through existing counts from 0 again.
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) return fs::file_errno("cannot write", file);
    return std::pair{std::move(file), std::move(fd)};
}

// Judges the path alone and not the disk, because a resumed move names staged files that are
// already gone. Only digits pass, so moves.json is never taken for a staged file.
bool StagingFolder::holds(const std::filesystem::path& file) const {
    const auto name = file.filename().string();
    return file.parent_path() == path_ && !name.empty() &&
           std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
}

Result<void> StagingFolder::remove() const {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error) return fs::file_error("cannot remove", path_, error);
    // The folder of all staging folders goes with the last of them.
    std::filesystem::remove(path_.parent_path(), error);
    return {};
}

// Must not run while a restore is filling its folder: without a record yet, that folder would be
// removed too.
void remove_stale_staging(const std::filesystem::path& app_data) {
    const auto root = app_data / kStagingFolderName;
    std::error_code error;
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        if (is_staging_name(entry.path().filename().string()) && recorded_moves(entry.path())) {
            kept = true;
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
    if (!kept) std::filesystem::remove_all(root, error);
}

Result<void> record_moves(const StagingFolder& folder, const std::vector<StagedMove>& moves) {
    if (auto staged = check_staged(folder, moves); !staged) return staged;
    // Starts as an array, since a null value would dump an empty list as "null", which
    // recorded_moves does not take for a record.
    auto record = nlohmann::json::array();
    for (const auto& move : moves) record.push_back({move.from.string(), move.to.string()});
    const auto text = record.dump();
    const auto target = folder.path() / kMovesName;
    auto file = fs::ReplacementFile::create(target, std::nullopt);
    if (!file) return make_error(file.error());
    if (!fs::write_all(file->fd(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
        return fs::file_errno("cannot write", target);
    return file->commit();
}

std::vector<RecordedStaging> recorded_staging(const std::filesystem::path& app_data) {
    std::vector<RecordedStaging> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(app_data / kStagingFolderName, error)) {
        if (!is_staging_name(entry.path().filename().string())) continue;
        if (auto moves = recorded_moves(entry.path())) found.push_back({entry.path(), std::move(*moves)});
    }
    return found;
}

Result<void> move_staged_files(const StagingFolder& folder, const std::vector<StagedMove>& moves) {
    if (auto staged = check_staged(folder, moves); !staged) return staged;
    std::map<std::filesystem::path, std::size_t> uses;
    // Counts the moves that still need each staged file. With 0 to a and 0 to b the count is 2:
    // the first move lowers it to 1 and copies, the second lowers it to 0 and renames.
    for (const auto& move : moves) ++uses[move.from];
    for (const auto& move : moves) {
        std::error_code error;
        // Only the last move of a staged file takes it away, so once it is gone its earlier moves
        // were made too. When the destination is missing as well, the move is tried and its error
        // reported.
        if (!std::filesystem::exists(move.from, error) && std::filesystem::exists(move.to, error)) continue;
        if (--uses[move.from] > 0) {
            std::filesystem::copy_file(move.from, move.to, std::filesystem::copy_options::overwrite_existing, error);
        } else {
            std::filesystem::rename(move.from, move.to, error);
        }
        // The folder and its record stay after a failure, so the moves can be run again.
        if (error) return fs::file_error("cannot write", move.to, error);
    }
    return folder.remove();
}

}  // namespace papyra::services::archive
