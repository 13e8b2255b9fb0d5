#include "assets/asset_server.hpp"

#include <array>

#include "assets/content_type.hpp"
#include "context/content_security_policy.hpp"
#include "core/percent_decoding.hpp"

namespace papyra::assets {
namespace {

std::string key_of(std::string_view request_path) {
    request_path = request_path.substr(0, request_path.find_first_of("?#"));
    // The interface's own documents name these paths; a stray "%" is kept.
    return percent_decode_leniently(request_path);
}

AssetResponse respond(const AssetTable& table, std::string_view configured_policy, const std::string& key,
                      std::vector<std::uint8_t> body) {
    AssetResponse response;
    response.body = std::move(body);
    response.content_type = content_type_for(key);
    if (is_html_content_type(response.content_type)) {
        response.content_security_policy = page_content_security_policy(configured_policy, table.csp_hashes(key));
    }
    return response;
}

}  // namespace

// "/" and the empty path name no entry and so, like every unknown path, get
// the entry document.
AssetResponse serve_asset(const AssetTable& table, std::string_view configured_policy, std::string_view request_path) {
    const std::string key = key_of(request_path);
    const std::array<std::string, 4> candidates{key, key + ".html", key + "/index.html", std::string(kEntryDocument)};
    for (const auto& candidate : candidates) {
        if (auto body = table.get(candidate)) return respond(table, configured_policy, candidate, std::move(*body));
    }
    AssetResponse missing;
    missing.content_type = "text/plain; charset=utf-8";
    missing.found = false;
    return missing;
}

}  // namespace papyra::assets
