#include "update/installer_file_name.hpp"

#include <algorithm>
#include <array>

#include "update/unicode_trim.hpp"

namespace papyra::update {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return ascii_lower(c); });
    return lowered;
}

bool is_kept(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

constexpr std::array<std::string_view, 6> kInstallerExtensions{"exe", "msi", "dmg", "pkg", "msix", "appimage"};

// File systems hold names of at most 255 bytes; with "Papyra-Setup-" and
// ".appimage" around it, a version cut here always fits.
constexpr std::size_t kMaxVersionInName = 200;

}  // namespace

bool is_http_url(std::string_view text) {
    const auto lowered = ascii_lower(trim_white_space(text));
    return lowered.starts_with("https://") || lowered.starts_with("http://");
}

std::string sanitize_version(std::string_view version) {
    if (version.empty()) return "latest";
    std::string cleaned;
    for (const char c : version) {
        if (is_kept(c)) cleaned += c;
        // A character of several bytes becomes one "_", at its first byte.
        else if (!is_continuation(c))
            cleaned += '_';
    }
    return cleaned;
}

std::string installer_extension(std::string_view url) {
    std::string_view text = trim_white_space(url);
    text = text.substr(0, text.find('?'));
    if (const auto slash = text.rfind('/'); slash != std::string_view::npos) text.remove_prefix(slash + 1);
    const auto dot = text.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == text.size()) return "exe";
    const auto extension = ascii_lower(text.substr(dot + 1));
    const bool known =
        std::find(kInstallerExtensions.begin(), kInstallerExtensions.end(), extension) != kInstallerExtensions.end();
    return known ? extension : "exe";
}

std::string installer_file_name(std::string_view version, std::string_view url) {
    auto cleaned = sanitize_version(version);
    // The cleaned version is ASCII, so the cut falls between characters.
    if (cleaned.size() > kMaxVersionInName) cleaned.resize(kMaxVersionInName);
    return "Papyra-Setup-" + cleaned + "." + installer_extension(url);
}

}  // namespace papyra::update
