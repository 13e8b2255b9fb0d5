/*
 * Creates a file with a random name beside the target, lends out its descriptor for writing, and
 * on commit() renames it over the target. A non-empty temporary_ means the object still owns a
 * file on the disk: the destructor unlinks it, while a move or a successful commit clears the
 * name. Callers create, write through fd(), then commit once, since commit() closes the
 * descriptor.
 */
#include "services/fs/replacement_file.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <random>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

#include "services/fs/file_error.hpp"

namespace papyra::services::fs {
namespace {

constexpr char kWrite[] = "cannot write";
constexpr int kNameAttempts = 8;

std::filesystem::path temporary_name(const std::filesystem::path& target) {
    // One engine per thread needs no lock. Its 64 bits take at most 16 hexadecimal digits, so
    // to_chars always fits the array.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), engine(), 16).ptr;
    return target.parent_path() / (".papyra-" + std::string(digits.data(), end) + ".tmp");
}

}  // namespace

ReplacementFile::ReplacementFile(std::filesystem::path target, std::filesystem::path temporary, UniqueFd fd)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(std::move(fd)) {}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      fd_(std::move(other.fd_)) {}

ReplacementFile::~ReplacementFile() {
    if (temporary_.empty()) return;
    fd_ = UniqueFd();
    ::unlink(temporary_.c_str());
}

Result<ReplacementFile> ReplacementFile::create(std::filesystem::path target, std::optional<mode_t> mode) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        auto temporary = temporary_name(target);
        UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.valid()) {
            // O_EXCL refuses a name already in use, and only that error is worth another random
            // name.
            if (errno == EEXIST) continue;
            return file_errno(kWrite, target);
        }
        // From here on a failed return deletes the file through the destructor.
        ReplacementFile file(std::move(target), std::move(temporary), std::move(fd));
        // Only the read and write bits carry over: a stored copy of a picked
        // or restored file must open as a document, never run as a program.
        if (mode && ::fchmod(file.fd(), *mode & 0666) != 0) return file_errno(kWrite, file.target_);
        return file;
    }
    return file_errno(kWrite, target, EEXIST);
}

Result<void> ReplacementFile::commit() {
    if (::fsync(fd_.get()) != 0 || fd_.close() != 0) return file_errno(kWrite, target_);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return file_errno(kWrite, target_);
    temporary_.clear();
    return {};
}

}  // namespace papyra::services::fs
