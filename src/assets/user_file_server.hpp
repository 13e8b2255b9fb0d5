// asset://localhost/<percent-encoded absolute path>: the user's stored files
// (images, audio, video) for the page, limited to the asset scope of the
// configuration. Ranges are honoured so that audio and video can seek
// without the whole file being read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "context/app_context.hpp"
#include "permissions/path_pattern.hpp"
#include "platform/base_directory.hpp"

namespace papyra::assets {

class AssetScopeMatcher {
public:
    AssetScopeMatcher(const AssetScope& scope, const platform::BaseDirectories& directories);

    // The normalised path to read, or nothing when the scope refuses it.
    std::optional<std::filesystem::path> permit(std::string_view path) const;

private:
    std::vector<ipc::PathPattern> allow_;
    std::vector<ipc::PathPattern> deny_;
};

struct UserFileResponse {
    unsigned status = 200;
    std::string content_type = "application/octet-stream";
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
};

// An open-ended range ("bytes=0-") is answered with at most this many bytes;
// the player asks for the rest as it needs it.
inline constexpr std::uint64_t kMaxRangeChunk = 4 * 1024 * 1024;

// `request_path` is the URI's path, still percent-encoded ("/%2Fhome%2F…").
UserFileResponse serve_user_file(const AssetScopeMatcher& scope, std::string_view request_path,
                                 std::optional<std::string_view> range_header);

}  // namespace papyra::assets
