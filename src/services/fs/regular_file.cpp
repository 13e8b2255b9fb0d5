#include "services/fs/regular_file.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include <fcntl.h>

#include "services/fs/file_error.hpp"

namespace papyra::services::fs {
namespace {

constexpr char kRead[] = "cannot read";
constexpr std::size_t kChunk = 1 << 20;
constexpr char kTooLarge[] = "too large to hold in memory";

// What the kernel shows as files under /proc, /sys and /dev (the environment
// of a process, devices, settings) is never a document or a picture, and its
// size says nothing of what a read gives. Judged by where the links lead.
bool in_system_folder(const std::filesystem::path& target) {
    const auto& text = target.native();
    for (const std::string_view root : {"/proc", "/sys", "/dev"}) {
        if (text.starts_with(root) && (text.size() == root.size() || text[root.size()] == '/')) return true;
    }
    return false;
}

}  // namespace

Result<OpenFile> open_regular_file(const ipc::CheckedPath& checked) {
    const auto& path = checked.path;
    struct stat before {};
    if (::lstat(checked.target.c_str(), &before) != 0) return file_errno(kRead, path);
    if (!S_ISREG(before.st_mode) || in_system_folder(checked.target)) return file_error(kRead, path, kNotRegularFile);

    OpenFile file{
        UniqueFd(::open(checked.target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW)), {}};
    if (!file.fd.valid()) return file_errno(kRead, path);
    if (::fstat(file.fd.get(), &file.status) != 0) return file_errno(kRead, path);
    if (!S_ISREG(file.status.st_mode)) return file_error(kRead, path, kNotRegularFile);
    return file;
}

Result<ipc::Bytes> read_whole_file(const ipc::CheckedPath& checked) {
    const auto& path = checked.path;
    auto file = open_regular_file(checked);
    if (!file) return make_error(file.error());
    const auto expected = static_cast<std::uint64_t>(file->status.st_size);
    if (expected >= kMaxWholeFileBytes) return file_error(kRead, path, kTooLarge);

    ipc::Bytes bytes;
    std::size_t size = 0;
    try {
        // One byte more than the size read at the open, so that reaching the
        // end usually takes no extra round through the loop.
        bytes.resize(static_cast<std::size_t>(expected) + 1);
        for (;;) {
            if (size == bytes.size()) {
                // The file grew while it was read.
                if (size + kChunk > kMaxWholeFileBytes) return file_error(kRead, path, kTooLarge);
                bytes.resize(size + kChunk);
            }
            const auto got = ::read(file->fd.get(), bytes.data() + size, bytes.size() - size);
            if (got < 0) {
                if (errno == EINTR) continue;
                return file_errno(kRead, path);
            }
            if (got == 0) break;
            size += static_cast<std::size_t>(got);
        }
    } catch (const std::bad_alloc&) {
        return file_error(kRead, path, kTooLarge);
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace papyra::services::fs
