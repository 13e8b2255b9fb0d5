/*
 * Turns a request path into an answer: the path is decoded, checked against the scope's rules,
 * opened, and returned as a status, headers and an open descriptor with a byte span. The order
 * matters, since the rules must see the decoded path, and the path opened is the resolved one that
 * the scope check returned, not the text of the request. No file content is read here, because the
 * response takes over the descriptor for whoever streams it. A refusal at any step returns early
 * with a status and no body.
 */
#include "assets/user_file_server.hpp"

#include <algorithm>
#include <charconv>

#include <fcntl.h>
#include <sys/stat.h>

#include "assets/content_type.hpp"
#include "core/percent_decoding.hpp"
#include "permissions/scope_path.hpp"

namespace papyra::assets {
namespace fs = std::filesystem;

namespace {

// Both ends count, so this cannot express an empty file; callers must treat size 0 separately.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // inclusive
};

UserFileResponse status_only(unsigned status) { return UserFileResponse{status, "text/plain", {}, std::nullopt}; }

std::optional<std::uint64_t> parse_number(std::string_view text) {
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is not a digit, so "12x" fails on `stop` and a
    // value beyond 64 bits fails on `error`.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// A single "bytes=" range against a file of `size` bytes; nothing when the
// header cannot be satisfied. Several ranges are not offered.
std::optional<ByteRange> parse_range(std::string_view header, std::uint64_t size) {
    constexpr std::string_view kUnit = "bytes=";
    if (!header.starts_with(kUnit) || size == 0) return std::nullopt;
    const auto spec = header.substr(kUnit.size());
    const auto dash = spec.find('-');
    if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return std::nullopt;
    const auto first_text = spec.substr(0, dash);
    const auto last_text = spec.substr(dash + 1);
    // A suffix range counts from the end: "bytes=-500" of 2000 bytes gives 1500 to 1999, and a
    // suffix longer than the file gives all of it, up to kMaxAnswer.
    if (first_text.empty()) {
        const auto suffix = parse_number(last_text);
        if (!suffix || *suffix == 0) return std::nullopt;
        return ByteRange{size - std::min({*suffix, size, kMaxAnswer}), size - 1};
    }
    const auto first = parse_number(first_text);
    // With `first` below a size that came from a signed st_size, the additions below cannot
    // overflow.
    if (!first || *first >= size) return std::nullopt;
    // "bytes=0-" of a 10 MiB file gives 0 to 4194303, the first 4 MiB.
    if (last_text.empty()) return ByteRange{*first, std::min(size - 1, *first + kMaxRangeChunk - 1)};
    const auto last = parse_number(last_text);
    if (!last || *last < *first) return std::nullopt;
    // An end past the file is cut back, not refused: "bytes=0-9999" of 2000 bytes gives 0 to 1999.
    return ByteRange{*first, std::min({*last, size - 1, *first + kMaxAnswer - 1})};
}

// Only a regular file is opened: a device or a FIFO could block the reader or
// never end. The type is tested again on the open file, in case the name was
// pointed elsewhere in between.
UniqueFd open_regular(const fs::path& path, struct stat& status) {
    // lstat describes a link itself, so a symbolic link is refused here too.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return UniqueFd();
    // The scope check resolved the links: one planted since is not followed.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    // fstat also overwrites `status`, so the size the caller reads belongs to the file actually
    // opened.
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return UniqueFd();
    return fd;
}

}  // namespace

AssetScopeMatcher::AssetScopeMatcher(const AssetScope& scope, const platform::BaseDirectories& directories) {
    for (const auto& pattern : scope.allow) rules_.allow(ipc::PathPattern(pattern, directories));
    for (const auto& pattern : scope.deny) rules_.deny(ipc::PathPattern(pattern, directories));
}

std::optional<fs::path> AssetScopeMatcher::permit(std::string_view path) const {
    if (!fs::path(path).is_absolute()) return std::nullopt;
    auto checked = rules_.permit(path, ipc::FinalLink::Follow);
    if (!checked) return std::nullopt;
    return std::move(checked->target);
}

UserFileResponse serve_user_file(const AssetScopeMatcher& scope, std::string_view request_path,
                                 std::optional<std::string_view> range_header) {
    // Only the separating slash goes: "/%2Fhome%2Fa.png" becomes "%2Fhome%2Fa.png", which decodes
    // to "/home/a.png".
    if (request_path.starts_with('/')) request_path.remove_prefix(1);
    const auto decoded = percent_decode(request_path);
    if (!decoded) return status_only(400);
    const auto path = scope.permit(*decoded);
    if (!path) return status_only(403);

    struct stat status {};
    auto fd = open_regular(*path, status);
    if (!fd.valid()) return status_only(404);
    const auto size = static_cast<std::uint64_t>(status.st_size);

    if (!range_header && size > kMaxAnswer) return status_only(413);

    UserFileResponse response;
    response.content_type = std::string(content_type_for(path->filename().string()));
    response.headers.emplace_back("Accept-Ranges", "bytes");
    // For an empty file 0 to 0 is a placeholder, put right where the length is worked out.
    ByteRange range{0, size == 0 ? 0 : size - 1};
    if (range_header) {
        const auto asked = parse_range(*range_header, size);
        // An empty file ends here for any range header, as no byte of it can be named.
        if (!asked) {
            auto refused = status_only(416);
            refused.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
            return refused;
        }
        range = *asked;
        response.status = 206;
        response.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                           std::to_string(range.last) + "/" + std::to_string(size));
    }
    // 1500 to 1999 makes 500 bytes; without the test for 0, an empty file would announce one byte.
    const auto length = size == 0 ? 0 : range.last - range.first + 1;
    response.body = FilePart{std::move(fd), range.first, length};
    return response;
}

}  // namespace papyra::assets
