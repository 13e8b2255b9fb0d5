/*
 * Carries out folder and entry operations with std::filesystem and plain system calls, turning
 * each failure into an Error that names the action and the path. The functions share no state and
 * check no permissions, so the caller must have the path checked first.
 */
#include "services/fs/folder_operations.hpp"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/stat.h>

#include "services/fs/file_error.hpp"
#include "services/fs/utf8_text.hpp"

namespace papyra::services::fs {
namespace stdfs = std::filesystem;

Result<void> make_folder(const stdfs::path& path, bool recursive) {
    constexpr char kAction[] = "cannot create folder";
    if (!recursive) {
        // mkdir fails when the folder exists or its parent is missing; the process's umask narrows
        // the 0777.
        if (::mkdir(path.c_str(), 0777) != 0) return file_errno(kAction, path);
        return {};
    }
    std::error_code error;
    stdfs::create_directories(path, error);
    if (error) return file_error(kAction, path, error);
    return {};
}

Result<void> remove_entry(const stdfs::path& path, bool recursive) {
    constexpr char kAction[] = "cannot remove";
    std::error_code error;
    // remove and remove_all report no error for a missing entry, so it has to be caught here. The
    // type is tested before the error because a missing entry may set both.
    if (stdfs::symlink_status(path, error).type() == stdfs::file_type::not_found) {
        return file_errno(kAction, path, ENOENT);
    }
    if (error) return file_error(kAction, path, error);
    if (recursive) {
        stdfs::remove_all(path, error);
    } else {
        stdfs::remove(path, error);
    }
    if (error) return file_error(kAction, path, error);
    return {};
}

Result<nlohmann::json> list_folder(const stdfs::path& path) {
    constexpr char kAction[] = "cannot list folder";
    std::error_code error;
    stdfs::directory_iterator entries(path, error);
    if (error) return file_error(kAction, path, error);

    auto listing = nlohmann::json::array();
    // When increment fails, the iterator becomes the end and the loop stops; the test after the
    // loop then keeps a partial listing from passing as a whole one.
    for (const stdfs::directory_iterator end; entries != end; entries.increment(error)) {
        const auto type = entries->symlink_status(error).type();
        if (error) return file_error(kAction, path, error);
        // File names are plain bytes, but JSON text must be UTF-8. For an entry such as a FIFO or
        // a device all three flags are false.
        listing.push_back({{"name", valid_utf8(entries->path().filename().string())},
                           {"isDirectory", type == stdfs::file_type::directory},
                           {"isFile", type == stdfs::file_type::regular},
                           {"isSymlink", type == stdfs::file_type::symlink}});
    }
    if (error) return file_error(kAction, path, error);
    return listing;
}

Result<bool> entry_exists(const stdfs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return true;
    // ENOTDIR covers a path that runs through a file, such as "a.txt/b" where "a.txt" is no
    // folder.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return file_errno("cannot check", path);
}

Result<nlohmann::json> describe_entry(const stdfs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return file_errno("cannot describe", path);
    // stat has already followed the links, so its status can never be that of a link.
    return nlohmann::json{{"isFile", S_ISREG(status.st_mode)},
                          {"isDirectory", S_ISDIR(status.st_mode)},
                          {"isSymlink", false},
                          {"size", static_cast<std::uint64_t>(status.st_size)}};
}

}  // namespace papyra::services::fs
