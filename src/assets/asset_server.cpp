#include "assets/asset_server.hpp"

#include <array>

#include "assets/content_type.hpp"
#include "context/content_security_policy.hpp"

namespace papyra::assets {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "%" that is not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

std::string key_of(std::string_view request_path) {
    request_path = request_path.substr(0, request_path.find_first_of("?#"));
    return percent_decode(request_path);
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
