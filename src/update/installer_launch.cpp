#include "update/installer_launch.hpp"

#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/unique_fd.hpp"
#include "update/unicode_trim.hpp"

extern char** environ;

namespace papyra::update {
namespace {

constexpr std::chrono::milliseconds EXIT_DELAY{600};
constexpr char kCannotStart[] = "无法启动安装程序";

class SpawnAttributes {
public:
    SpawnAttributes() { ok_ = ::posix_spawnattr_init(&attributes_) == 0; }
    ~SpawnAttributes() {
        if (ok_) ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    // A session of its own: closing the application's terminal or process
    // group does not take the installer with it.
    bool in_new_session() { return ok_ && ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID) == 0; }
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
    bool ok_ = false;
};

// No shell and no file-type association: the kernel runs the file as a
// program or the start fails. The program is the open file that was
// verified, reached through its descriptor, so a file put in its place
// under the same name since the check is never the one that runs.
bool spawn_detached(int verified_file, const std::string& path) {
    SpawnAttributes attributes;
    if (!attributes.in_new_session()) return false;
    const std::string program = "/proc/self/fd/" + std::to_string(verified_file);
    std::string argument0 = path;
    char* arguments[] = {argument0.data(), nullptr};
    pid_t child = 0;
    return ::posix_spawn(&child, program.c_str(), nullptr, attributes.get(), arguments, environ) == 0;
}

}  // namespace

Result<void> launch_installer(std::string_view path_argument, const std::optional<PublisherKey>& key) {
    const std::string path(trim_white_space(path_argument));
    if (path.empty()) return make_error("安装包路径无效");
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return make_error("安装包不存在");

    // The signature, the permission and the start all concern this one open
    // file. It stays open across the start (a script's interpreter reads it
    // through the descriptor), and the installer keeps that read-only copy.
    UniqueFd file(::open(path.c_str(), O_RDONLY));
    if (!file.valid()) return make_error("安装包签名校验失败");
    auto verified = verify_installer_signature(file.get(), key);
    if (!verified) return verified;
    if (::fstat(file.get(), &status) != 0 || ::fchmod(file.get(), (status.st_mode & 07777) | S_IXUSR) != 0) {
        return make_error(kCannotStart);
    }
    if (!spawn_detached(file.get(), path)) return make_error(kCannotStart);
    return {};
}

void exit_after_launch(ipc::AppHandle::ExitRequester request_exit) {
    auto body = [request_exit] {
        std::this_thread::sleep_for(EXIT_DELAY);
        if (!request_exit(0)) std::exit(0);
    };
    try {
        std::thread(body).detach();
    } catch (const std::system_error&) {
        // The installer is already running; the application must not outlast it.
        if (!request_exit(0)) std::exit(0);
    }
}

}  // namespace papyra::update
