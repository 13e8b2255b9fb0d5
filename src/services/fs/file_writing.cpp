#include "services/fs/file_writing.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "services/fs/file_error.hpp"
#include "services/fs/regular_file.hpp"
#include "services/fs/replacement_file.hpp"
#include "core/unique_fd.hpp"

namespace papyra::services::fs {
namespace {

constexpr char kWrite[] = "cannot write";
constexpr char kRead[] = "cannot read";
constexpr std::size_t kCopyChunk = 1 << 20;

// What a write lands on: the file the scope check reached (a final symbolic
// link already resolved), and that file's status when it exists. A link
// found there now was planted since the check and is not followed.
struct Target {
    std::filesystem::path path;
    std::optional<struct stat> status;
};

Result<Target> write_target(const ipc::CheckedPath& checked) {
    const auto& path = checked.path;
    Target target{checked.target, std::nullopt};
    struct stat status {};
    if (::lstat(target.path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) return file_error(kWrite, path, kNotRegularFile);
        target.status = status;
    } else if (errno != ENOENT) {
        return file_errno(kWrite, path);
    }
    return target;
}

Result<void> append_to_file(const std::filesystem::path& target, const std::filesystem::path& path,
                            const ipc::Bytes& bytes, bool create) {
    // O_NONBLOCK: a FIFO put in place since the test above fails at once
    // instead of waiting for a reader.
    const int flags =
        O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | (create ? O_CREAT : 0);
    UniqueFd fd(::open(target.c_str(), flags, 0666));
    if (!fd.valid()) return file_errno(kWrite, path);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) return file_errno(kWrite, path);
    if (!S_ISREG(status.st_mode)) return file_error(kWrite, path, kNotRegularFile);
    if (!write_all(fd.get(), bytes.data(), bytes.size()) || fd.close() != 0) return file_errno(kWrite, path);
    return {};
}

// A copy that cannot fit is refused before it starts: filling the disk on the
// way to that failure would also fail the database's writes meanwhile.
Result<void> check_room_for(const Target& target, std::uint64_t size, const std::filesystem::path& named) {
    struct statvfs space {};
    if (::statvfs(target.path.parent_path().c_str(), &space) != 0) return {};  // the write will report why
    const auto available = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    if (size > available) return file_error(kWrite, named, "not enough free space");
    return {};
}

}  // namespace

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const auto written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

Result<void> write_whole_file(const ipc::CheckedPath& checked, const ipc::Bytes& bytes, WriteOptions options) {
    const auto& path = checked.path;
    auto target = write_target(checked);
    if (!target) return make_error(target.error());
    if (!target->status && !options.create) return file_errno(kWrite, path, ENOENT);
    if (options.append) return append_to_file(target->path, path, bytes, options.create);

    std::optional<mode_t> mode;
    if (target->status) mode = target->status->st_mode;
    auto file = ReplacementFile::create(target->path, mode);
    if (!file) return make_error(file.error());
    if (!write_all(file->fd(), bytes.data(), bytes.size())) return file_errno(kWrite, path);
    return file->commit();
}

Result<void> copy_regular_file(const ipc::CheckedPath& source_file, const ipc::CheckedPath& target_file) {
    const auto& from = source_file.path;
    const auto& to = target_file.path;
    auto source = open_regular_file(source_file);
    if (!source) return make_error(source.error());
    auto target = write_target(target_file);
    if (!target) return make_error(target.error());
    if (auto room = check_room_for(*target, static_cast<std::uint64_t>(source->status.st_size), to); !room)
        return make_error(room.error());
    auto file = ReplacementFile::create(target->path, source->status.st_mode);
    if (!file) return make_error(file.error());

    std::vector<std::uint8_t> chunk(kCopyChunk);
    for (;;) {
        const auto got = ::read(source->fd.get(), chunk.data(), chunk.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return file_errno(kRead, from);
        }
        if (got == 0) break;
        if (!write_all(file->fd(), chunk.data(), static_cast<std::size_t>(got))) return file_errno(kWrite, to);
    }
    return file->commit();
}

}  // namespace papyra::services::fs
