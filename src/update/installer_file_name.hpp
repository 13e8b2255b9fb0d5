// Where a downloaded installer is saved: "Papyra-Setup-<version>.<ext>" in
// the folder "papyra-updates" of the temporary folder. The version is
// reduced to characters safe in any file name, and to its first 200 when it
// is longer, so that the name fits any file system; the extension is taken from
// the address's last segment when it is a known installer type.
#pragma once

#include <string>
#include <string_view>

namespace papyra::update {

// True for a text that, trimmed and lower-cased, begins with "http://" or "https://".
bool is_http_url(std::string_view text);

// ASCII letters, digits, "-" and "." stay; every other character becomes one
// "_"; an empty version gives "latest".
std::string sanitize_version(std::string_view version);

// "exe", "msi", "dmg", "pkg", "msix" or "appimage" from the trimmed address;
// anything else is "exe".
std::string installer_extension(std::string_view url);

std::string installer_file_name(std::string_view version, std::string_view url);

}  // namespace papyra::update
