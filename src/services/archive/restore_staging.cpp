#include "services/archive/restore_staging.hpp"

#include <fcntl.h>

#include <algorithm>
#include <map>
#include <random>
#include <system_error>

#include "services/fs/file_error.hpp"

namespace papyra::services::archive {
namespace {

constexpr std::size_t kNameDigits = 16;

std::string random_name() {
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string name;
    for (std::size_t index = 0; index < kNameDigits; ++index) name += "0123456789abcdef"[digit(source)];
    return name;
}

bool is_staging_name(const std::string& name) {
    return name.size() == kNameDigits &&
           std::ranges::all_of(name, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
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
    if (path.parent_path() != app_data / kStagingFolderName || !is_staging_name(path.filename().string()))
        return make_error("not a staging folder: " + path.string().substr(0, 200));
    return StagingFolder(path);
}

Result<std::pair<std::filesystem::path, UniqueFd>> StagingFolder::new_file() {
    auto file = path_ / std::to_string(next_++);
    UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) return fs::file_errno("cannot write", file);
    return std::pair{std::move(file), std::move(fd)};
}

bool StagingFolder::holds(const std::filesystem::path& file) const {
    const auto name = file.filename().string();
    return file.parent_path() == path_ && !name.empty() &&
           std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
}

Result<void> StagingFolder::remove() const {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    if (error) return fs::file_error("cannot remove", path_, error);
    return {};
}

void remove_stale_staging(const std::filesystem::path& app_data) {
    std::error_code error;
    std::filesystem::remove_all(app_data / kStagingFolderName, error);
}

Result<void> move_staged_files(const StagingFolder& folder, const std::vector<StagedMove>& moves) {
    std::map<std::filesystem::path, std::size_t> uses;
    for (const auto& move : moves) {
        if (!folder.holds(move.from)) return make_error("not a staged file: " + move.from.string().substr(0, 200));
        ++uses[move.from];
    }
    for (const auto& move : moves) {
        std::error_code error;
        if (--uses[move.from] > 0) {
            std::filesystem::copy_file(move.from, move.to, std::filesystem::copy_options::overwrite_existing, error);
        } else {
            std::filesystem::rename(move.from, move.to, error);
        }
        if (error) return fs::file_error("cannot write", move.to, error);
    }
    return folder.remove();
}

}  // namespace papyra::services::archive
