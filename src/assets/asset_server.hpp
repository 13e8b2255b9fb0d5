// What the interface's own origin answers for a request path: a file of the
// asset table, or the entry document in place of a path that names none.
// The GTK scheme handler turns the answer into the web view's response.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/asset_table.hpp"

namespace papyra::assets {

struct AssetResponse {
    std::vector<std::uint8_t> body;
    std::string content_type;
    // The "Content-Security-Policy" header; only HTML responses have one.
    std::optional<std::string> content_security_policy;
    // False only when not even the entry document can be served.
    bool found = true;
};

inline constexpr std::string_view kEntryDocument = "/index.html";

AssetResponse serve_asset(const AssetTable& table, std::string_view configured_policy, std::string_view request_path);

}  // namespace papyra::assets
