#include "assets/user_file_server.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "assets/content_type.hpp"
#include "core/percent_decoding.hpp"
#include "permissions/scope_path.hpp"

namespace papyra::assets {
namespace fs = std::filesystem;

namespace {

struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // inclusive
};

UserFileResponse status_only(unsigned status) { return UserFileResponse{status, "text/plain", {}, {}}; }

std::optional<std::uint64_t> parse_number(std::string_view text) {
    std::uint64_t value = 0;
    const auto* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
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
    if (first_text.empty()) {
        const auto suffix = parse_number(last_text);
        if (!suffix || *suffix == 0) return std::nullopt;
        return ByteRange{size - std::min(*suffix, size), size - 1};
    }
    const auto first = parse_number(first_text);
    if (!first || *first >= size) return std::nullopt;
    if (last_text.empty()) return ByteRange{*first, std::min(size - 1, *first + kMaxRangeChunk - 1)};
    const auto last = parse_number(last_text);
    if (!last || *last < *first) return std::nullopt;
    return ByteRange{*first, std::min(*last, size - 1)};
}

std::optional<std::vector<std::uint8_t>> read_part(const fs::path& path, std::uint64_t offset, std::uint64_t length) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    file.seekg(static_cast<std::streamoff>(offset));
    std::vector<std::uint8_t> bytes(length);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    if (static_cast<std::uint64_t>(file.gcount()) != length) return std::nullopt;
    return bytes;
}

}  // namespace

AssetScopeMatcher::AssetScopeMatcher(const AssetScope& scope, const platform::BaseDirectories& directories) {
    for (const auto& pattern : scope.allow) allow_.emplace_back(pattern, directories);
    for (const auto& pattern : scope.deny) deny_.emplace_back(pattern, directories);
}

std::optional<fs::path> AssetScopeMatcher::permit(std::string_view path) const {
    const auto normal = ipc::normalise_scope_path(path);
    if (!normal || !fs::path(path).is_absolute()) return std::nullopt;
    auto matches = [&normal](const ipc::PathPattern& pattern) { return pattern.matches(*normal); };
    if (std::ranges::any_of(deny_, matches) || !std::ranges::any_of(allow_, matches)) return std::nullopt;
    return normal->path();
}

UserFileResponse serve_user_file(const AssetScopeMatcher& scope, std::string_view request_path,
                                 std::optional<std::string_view> range_header) {
    if (request_path.starts_with('/')) request_path.remove_prefix(1);
    const auto decoded = percent_decode(request_path);
    if (!decoded) return status_only(400);
    const auto path = scope.permit(*decoded);
    if (!path) return status_only(403);

    std::error_code error;
    // Devices and FIFOs never reach a reader: they could block or never end.
    if (!fs::is_regular_file(*path, error)) return status_only(404);
    const auto size = fs::file_size(*path, error);
    if (error) return status_only(404);

    UserFileResponse response;
    response.content_type = std::string(content_type_for(path->filename().string()));
    response.headers.emplace_back("Accept-Ranges", "bytes");
    ByteRange range{0, size == 0 ? 0 : size - 1};
    if (range_header) {
        const auto asked = parse_range(*range_header, size);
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
    const auto length = size == 0 ? 0 : range.last - range.first + 1;
    auto bytes = read_part(*path, range.first, length);
    if (!bytes) return status_only(404);
    response.body = std::move(*bytes);
    return response;
}

}  // namespace papyra::assets
