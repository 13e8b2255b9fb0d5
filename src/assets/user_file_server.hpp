// asset://localhost/<percent-encoded absolute path>: the user's stored files
// (images, audio, video) for the page, limited to the asset scope of the
// configuration. Ranges are honoured so that audio and video can seek
// without the whole file being read. The answer names a part of the file
// opened here, not its bytes: the shell streams that part to the page, so a
// file of any size is served with only the piece being read in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/app_context.hpp"
#include "core/unique_fd.hpp"
#include "permissions/path_rules.hpp"
#include "platform/base_directory.hpp"

namespace papyra::assets {

class AssetScopeMatcher {
public:
    AssetScopeMatcher(const AssetScope& scope, const platform::BaseDirectories& directories);

    // The file to read, its links resolved, or nothing when the scope
    // refuses the path as written or as resolved.
    std::optional<std::filesystem::path> permit(std::string_view path) const;

private:
    ipc::PathRules rules_;
};

struct FilePart {
    UniqueFd fd;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct UserFileResponse {
    unsigned status = 200;
    std::string content_type = "application/octet-stream";
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<FilePart> body;  // absent: an empty body
};

// An open-ended range ("bytes=0-") is answered with at most this many bytes;
// the player asks for the rest as it needs it.
inline constexpr std::uint64_t kMaxRangeChunk = 4 * 1024 * 1024;

// The most one answer carries. The web view keeps what it receives for an
// image in memory, so a larger file asked for whole is refused (413) rather
// than filling the page's process; a larger range is answered with its first
// kMaxAnswer bytes, which a player follows with a request for the rest.
inline constexpr std::uint64_t kMaxAnswer = 512 * 1024 * 1024;

// `request_path` is the URI's path, still percent-encoded ("/%2Fhome%2F…").
UserFileResponse serve_user_file(const AssetScopeMatcher& scope, std::string_view request_path,
                                 std::optional<std::string_view> range_header);

}  // namespace papyra::assets
