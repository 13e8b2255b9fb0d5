#include "update/installer_download.hpp"

#include <cerrno>
#include <chrono>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/unique_fd.hpp"
#include "services/fs/utf8_text.hpp"
#include "update/http_get.hpp"
#include "update/installer_file_name.hpp"
#include "update/unicode_trim.hpp"

namespace papyra::update {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds DOWNLOAD_TIMEOUT{600};
constexpr std::chrono::seconds DOWNLOAD_CONNECT_TIMEOUT{20};
constexpr long DOWNLOAD_MAX_REDIRECTS = 8;
constexpr std::chrono::milliseconds PROGRESS_INTERVAL{120};
constexpr char kUserAgent[] = "Papyra-Updater/1.0";

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The temporary folder may be shared with other users, who could have put
// the folder (or a link in its place) there first: only a real folder of
// this user's own is written to.
bool is_own_folder(const std::filesystem::path& folder) {
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
}

// A link planted at the file's name is not followed. A file of the same name
// may be left from an earlier, verified download that was made executable;
// its new content has not been verified.
bool open_without_execute_permission(const std::filesystem::path& path, UniqueFd& file) {
    file = UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!file.valid()) return false;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return false;
    return ::fchmod(file.get(), status.st_mode & 07666 & ~mode_t{S_ISUID | S_ISGID}) == 0;
}

// Everything one download keeps between its callbacks.
struct Download {
    Download(std::filesystem::path folder_path, std::string name, const EmitProgress& emitter)
        : folder(std::move(folder_path)), file_name(std::move(name)), emit(emitter) {}

    std::filesystem::path folder;
    std::filesystem::path path;
    std::string file_name;
    const EmitProgress& emit;
    UniqueFd file;
    std::uint64_t downloaded = 0;
    std::optional<std::uint64_t> total;
    Clock::time_point last_event;
    std::string failure;

    bool on_head(const ResponseHead& head) {
        if (head.status < 200 || head.status > 299) {
            failure = "下载失败（HTTP " + std::to_string(head.status) + "）";
            return false;
        }
        total = head.content_length;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !is_own_folder(folder)) {
            failure = "无法创建临时目录";
            return false;
        }
        path = folder / file_name;
        if (!open_without_execute_permission(path, file)) {
            failure = "无法写入临时文件";
            return false;
        }
        // Reaching back 200 ms reports the first chunk at once; a clock that
        // started less than that ago cannot reach back, and "now" serves.
        const auto now = Clock::now();
        last_event =
            now.time_since_epoch() >= std::chrono::milliseconds(200) ? now - std::chrono::milliseconds(200) : now;
        return true;
    }

    bool on_chunk(std::string_view chunk) {
        if (!write_all(file.get(), chunk)) {
            failure = "写入安装包失败";
            return false;
        }
        downloaded += chunk.size();
        const auto now = Clock::now();
        if (now >= last_event && now - last_event >= PROGRESS_INTERVAL) {
            emit(download_progress(downloaded, total));
            last_event = Clock::now();
        }
        return true;
    }
};

}  // namespace

nlohmann::json download_progress(std::uint64_t downloaded, std::optional<std::uint64_t> total) {
    // The keys sort into the order the page expects them in.
    return {{"downloaded", downloaded}, {"total", total ? nlohmann::json(*total) : nlohmann::json(nullptr)}};
}

Result<std::string> download_installer(const std::string& url, const std::string& version,
                                       const std::filesystem::path& temporary_folder, const EmitProgress& emit,
                                       std::stop_token stop) {
    const std::string trimmed(trim_white_space(url));
    if (!is_http_url(trimmed)) return make_error("无效的更新地址");

    Download download(temporary_folder / "papyra-updates", installer_file_name(version, trimmed), emit);
    const HttpGetHandlers handlers{
        [&download](const ResponseHead& head) { return download.on_head(head); },
        [&download](std::string_view chunk) { return download.on_chunk(chunk); },
    };
    const HttpGetOptions options{trimmed, kUserAgent, DOWNLOAD_TIMEOUT, DOWNLOAD_CONNECT_TIMEOUT,
                                 DOWNLOAD_MAX_REDIRECTS};
    const auto outcome = http_get(options, handlers, stop);
    switch (outcome.end) {
        case HttpGetEnd::completed:
            break;
        case HttpGetEnd::stopped:
            return make_error(download.failure);
        case HttpGetEnd::no_client:
            return make_error("无法创建下载客户端");
        case HttpGetEnd::cancelled:
            return make_error("下载中断");
        case HttpGetEnd::failed_before_head:
            return make_error("网络错误，下载失败");
        case HttpGetEnd::failed_in_body:
            return make_error("下载中断");
    }
    emit(download_progress(download.downloaded, download.total));
    if (download.file.close() != 0) return make_error("写入安装包失败");
    return services::fs::valid_utf8(download.path.string());
}

}  // namespace papyra::update
