// An owned POSIX file descriptor, closed when the owner goes away.
#pragma once

#include <utility>

#include <unistd.h>

namespace papyra {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }

    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    // Hands the descriptor to a new owner, which closes it.
    int release() { return std::exchange(fd_, -1); }
    bool valid() const { return fd_ >= 0; }

    // Closes now and reports what close said: for a file just written, a
    // failed close can be the first sign that the data did not reach the disk.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    void reset() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    int fd_ = -1;
};

}  // namespace papyra
