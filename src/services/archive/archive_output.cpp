/*
 * Serves libzip's write requests through one callback, which passes each command to handle().
 * Begin-write opens an unnamed file or, where that is unsupported, a named replacement; writes,
 * seeks and tells then go to whichever descriptor fd() picks, and commit-write publishes the file
 * under the target's path. A failing step stores its codes in error_ and returns -1, and libzip
 * collects them with a separate error command.
 */
#include "services/archive/archive_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

namespace papyra::services::archive {
namespace {

// For "/b/notes.zip" this gives something like "/b/.notes.zip.48213.part". Staying in the target's
// folder keeps both names on one file system, which rename() requires.
std::filesystem::path hidden_name(const std::filesystem::path& target) {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return target.parent_path() / ("." + target.filename().string() + "." + std::to_string(engine() % 1000000000) + ".part");
}

}  // namespace

ArchiveOutput::ArchiveOutput(std::filesystem::path target) : target_(std::move(target)) { zip_error_init(&error_); }

ArchiveOutput::~ArchiveOutput() { zip_error_fini(&error_); }

zip_source_t* ArchiveOutput::source(zip_error_t* error) { return zip_source_function_create(&callback, this, error); }

zip_int64_t ArchiveOutput::callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<ArchiveOutput*>(state)->handle(data, length, command);
}

// The default system code is errno as it stands at the call, so nothing that could change errno
// may run between the failing system call and this one.
zip_int64_t ArchiveOutput::fail(int zip_code, int system_code) {
    zip_error_set(&error_, zip_code, system_code);
    return -1;
}

int ArchiveOutput::fd() const { return named_ ? named_->fd() : unnamed_.get(); }

bool ArchiveOutput::begin() {
    const auto folder = target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path();
    unnamed_ = UniqueFd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (unnamed_.valid()) return true;
    // These codes are what open() gives when the file system or the kernel lacks unnamed files;
    // others, such as a missing folder or denied permission, end the attempt at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    auto named = fs::ReplacementFile::create(target_, std::nullopt);
    if (!named) return false;
    named_.emplace(std::move(named).value());
    return true;
}

bool ArchiveOutput::commit() {
    if (named_) return named_->commit().ok();
    // The data goes to disk before the file gets any name, so a crash after the rename cannot
    // leave the target naming half-written contents.
    if (::fsync(unnamed_.get()) != 0) return false;
    // An unnamed file gets a name by a link through its descriptor; the
    // rename then replaces the target in one step.
    const auto link = "/proc/self/fd/" + std::to_string(unnamed_.get());
    const auto temporary = hidden_name(target_);
    // linkat() refuses a name that is already taken, so it could not replace an older archive by
    // itself.
    if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
    if (::rename(temporary.c_str(), target_.c_str()) != 0) {
        // unlink() may overwrite errno, which fail() reads once commit() has returned false.
        const int code = errno;
        ::unlink(temporary.c_str());
        errno = code;
        return false;
    }
    return unnamed_.close() == 0;
}

zip_int64_t ArchiveOutput::handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
                ZIP_SOURCE_REMOVE, -1);
        // ZIP_ER_READ together with ENOENT is how libzip learns that the archive does not exist
        // yet.
        case ZIP_SOURCE_STAT:
            // A new archive: there is nothing to read, whatever the target holds now.
            return fail(ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_BEGIN_WRITE:
            return begin() ? 0 : fail(ZIP_ER_TMPOPEN);
        case ZIP_SOURCE_WRITE: {
            const auto* bytes = static_cast<const char*>(data);
            zip_uint64_t done = 0;
            while (done < length) {
                const auto written = ::write(fd(), bytes + done, length - done);
                if (written < 0) {
                    if (errno == EINTR) continue;
                    return fail(ZIP_ER_WRITE);
                }
                done += static_cast<zip_uint64_t>(written);
            }
            return static_cast<zip_int64_t>(done);
        }
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error_);
            if (seek == nullptr) return -1;
            return ::lseek(fd(), seek->offset, seek->whence) < 0 ? fail(ZIP_ER_SEEK) : 0;
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const auto offset = ::lseek(fd(), 0, SEEK_CUR);
            return offset < 0 ? fail(ZIP_ER_TELL) : static_cast<zip_int64_t>(offset);
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            return commit() ? 0 : fail(ZIP_ER_RENAME);
        case ZIP_SOURCE_ROLLBACK_WRITE:
            // Closing the last descriptor of an unnamed file makes the kernel discard it.
            unnamed_ = UniqueFd();
            named_.reset();  // removes its temporary file
            return 0;
        case ZIP_SOURCE_REMOVE:
            return 0;
        default:
            return fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

}  // namespace papyra::services::archive
