/*
 * Maps the extension of a file name to the content type sent with the file, through a fixed table
 * searched from the front. The HTML type is one constant, used by the table and by
 * is_html_content_type alike, so the test cannot drift from what the lookup returns.
 */
#include "assets/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace papyra::assets {
namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";

struct ContentType {
    std::string_view extension;  // lower case, without the dot
    std::string_view type;
};

// The size must match the number of rows. With a larger one the remaining elements would have an
// empty extension, and a name ending in a dot would match them and get an empty type.
constexpr std::array<ContentType, 40> kContentTypes{{
    {"html", kHtml},
    {"htm", kHtml},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"txt", "text/plain; charset=utf-8"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"svg", "image/svg+xml"},
    {"ico", "image/x-icon"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"wasm", "application/wasm"},
    {"webmanifest", "application/manifest+json"},
    // Stored attachments that the page plays or shows through asset URLs.
    {"bmp", "image/bmp"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"ogg", "audio/ogg"},
    {"oga", "audio/ogg"},
    {"m4a", "audio/mp4"},
    {"flac", "audio/flac"},
    {"aac", "audio/aac"},
    {"mp4", "video/mp4"},
    {"m4v", "video/x-m4v"},
    {"webm", "video/webm"},
    {"mov", "video/quicktime"},
    {"opus", "audio/opus"},
    {"ogv", "video/ogg"},
    {"mkv", "video/x-matroska"},
    {"avi", "video/x-msvideo"},
    {"pdf", "application/pdf"},
    {"md", "text/markdown; charset=utf-8"},
}};

}  // namespace

// Only the name after the last "/" counts, so the dot in "/v1.2/readme" is no extension. Of
// several dots the last one decides, and case is ignored: "/a/photo.min.JPG" is looked up as
// "jpg".
std::string_view content_type_for(std::string_view key) {
    const auto slash = key.rfind('/');
    const auto name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = std::find_if(kContentTypes.begin(), kContentTypes.end(),
                                    [&extension](const ContentType& type) { return type.extension == extension; });
    return found == kContentTypes.end() ? "application/octet-stream" : found->type;
}

// Compares the whole text including the charset, so a bare "text/html" does not match. serve_asset
// adds the security policy only where this is true.
bool is_html_content_type(std::string_view content_type) { return content_type == kHtml; }

}  // namespace papyra::assets
