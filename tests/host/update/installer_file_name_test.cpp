/*
 * Tables of versions and addresses pin down how the installer's file name is built and which
 * addresses count as downloadable. The name is "Papyra-Setup-", the cleaned version and an
 * extension taken from the address.
 */
#include "update/installer_file_name.hpp"

#include <string>

#include <gtest/gtest.h>

namespace papyra::update {
namespace {

// Each character that is not kept becomes one underscore, however many bytes it has: "版本1" gives
// "__1". The version is cut to 200 characters, so the longest name here has 13 + 200 + 9 = 222.
// The extension is read from the last path segment after the query is dropped, without decoding
// %2E, and falls back to .exe when it is missing or not accepted, as with .zip.
TEST(InstallerFileName, NamesTheFileFromVersionAndAddress) {
    const struct {
        std::string version;
        const char* url;
        std::string name;
    } cases[] = {
        {"0.3.0", "https://papyra.app/dl/Papyra-0.3.0.exe", "Papyra-Setup-0.3.0.exe"},
        {"2.0 beta/3", "  HTTPS://PAPYRA.APP/DL/SETUP.MSI?token=a/b.zip  ", "Papyra-Setup-2.0_beta_3.msi"},
        {"", "https://papyra.app/setup.exe", "Papyra-Setup-latest.exe"},
        {"版本1", "https://papyra.app/setup.exe", "Papyra-Setup-__1.exe"},
        {"1.0😀", "https://papyra.app/setup.exe", "Papyra-Setup-1.0_.exe"},
        {" 1.0 ", "https://papyra.app/setup.exe", "Papyra-Setup-_1.0_.exe"},
        {"1", "https://papyra.app/download", "Papyra-Setup-1.exe"},
        {"1", "https://papyra.app/setup.zip", "Papyra-Setup-1.exe"},
        {"1", "https://papyra.app/setup.", "Papyra-Setup-1.exe"},
        {"1", "https://papyra.app/Papyra.AppImage", "Papyra-Setup-1.appimage"},
        {"1", "https://papyra.app/p.dmg#x.pkg", "Papyra-Setup-1.pkg"},
        {"1", "https://papyra.app/a.pkg/file", "Papyra-Setup-1.exe"},
        {"1", "https://papyra.app/setup.msix", "Papyra-Setup-1.msix"},
        {"1", "https://papyra.app/setup%2Emsi", "Papyra-Setup-1.exe"},
        {std::string(100'000, '9'), "https://papyra.app/Papyra.AppImage",
         "Papyra-Setup-" + std::string(200, '9') + ".appimage"},
        {std::string(300, 'x') + "版本", "https://papyra.app/setup.exe",
         "Papyra-Setup-" + std::string(200, 'x') + ".exe"},
    };
    for (const auto& [version, url, name] : cases) {
        EXPECT_EQ(installer_file_name(version, url), name) << version << " " << url;
    }
}

// Leading white space, including the wide space U+3000, and the case of the scheme are ignored,
// but both slashes are required.
TEST(InstallerFileName, OnlyHttpAddressesAreDownloaded) {
    EXPECT_TRUE(is_http_url("  HTTP://papyra.app/a.exe"));
    EXPECT_TRUE(is_http_url("\u3000https://papyra.app/a.exe"));
    EXPECT_FALSE(is_http_url("ftp://papyra.app/a.exe"));
    EXPECT_FALSE(is_http_url("file:///tmp/a.exe"));
    EXPECT_FALSE(is_http_url("http:/papyra.app"));
}

}  // namespace
}  // namespace papyra::update
