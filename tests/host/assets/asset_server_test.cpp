/*
 * Serves paths from a small table of compressed files through serve_asset and checks body, content
 * type and policy. A path is looked up after its query is dropped and its escapes are decoded, and
 * HTML pages are also found by their bare name. A path that leads to no readable file gets the
 * entry document instead, so the answer says "not found" only when that document cannot be
 * unpacked either. Two tests damage the stored bytes before they ask, to reach these fallbacks.
 */
#include "assets/asset_server.hpp"

#include <string>

#include <gtest/gtest.h>

#include "context/compressed_table.hpp"

namespace papyra::assets {
namespace {

using testing::CompressedTable;

// There is no script-src here: the server appends one for HTML pages, built from 'self' and the
// script hashes.
constexpr char kPolicy[] = "default-src 'self' ipc: ipc://localhost; img-src 'self' data:";
constexpr char kIndex[] = "<!doctype html><div id=\"root\"></div>";

class AssetServerTest : public ::testing::Test {
protected:
    // The table takes the files, then the hashes shared by all pages, then the hashes that belong
    // to single pages. Only /about.html has one of its own.
    CompressedTable files_{{
                               {"/index.html", kIndex},
                               {"/about.html", "about"},
                               {"/docs/index.html", "docs"},
                               {"/assets/app.js", "console.log(1)"},
                               {"/assets/style.css", "body{}"},
                               {"/0.png", "png"},
                               {"/logo.svg", "<svg/>"},
                               {"/data.json", "{}"},
                               {"/favicon.ico", "ico"},
                               {"/font.woff2", "woff2"},
                               {"/blob.bin", "bin"},
                           },
                           {"'sha256-a'", "'sha256-b'"},
                           {{"/index.html", {}}, {"/about.html", {"'sha256-own'"}}, {"/docs/index.html", {}}}};

    AssetResponse serve(std::string_view path) { return serve_asset(files_.table(), kPolicy, path); }
};

std::string body_of(const AssetResponse& response) { return {response.body.begin(), response.body.end()}; }

TEST_F(AssetServerTest, EntryDocumentForItsPathsAndForUnknownOnes) {
    const std::string served_policy = std::string(kPolicy) + "; script-src 'self' 'sha256-a' 'sha256-b'";
    // Root, empty path, query and fragment, unknown files and an escaped letter (%69 is "i") all
    // give the same page, and found stays true even for a missing image or script.
    for (const char* path : {"/index.html", "/", "", "/?lang=zh#top", "/missing.png", "/assets/gone.js",
                             "/INDEX.HTML", "/%69ndex.html"}) {
        const auto response = serve(path);
        EXPECT_TRUE(response.found) << path;
        EXPECT_EQ(body_of(response), kIndex) << path;
        EXPECT_EQ(response.content_type, "text/html; charset=utf-8") << path;
        EXPECT_EQ(response.content_security_policy, served_policy) << path;
    }
}

TEST_F(AssetServerTest, HtmlPagesByNameWithTheirOwnHashes) {
    // "/about" leads to /about.html and "/docs" to /docs/index.html. A page's own hash comes after
    // the shared ones.
    const auto about = serve("/about");
    EXPECT_EQ(body_of(about), "about");
    EXPECT_EQ(about.content_security_policy,
              std::string(kPolicy) + "; script-src 'self' 'sha256-a' 'sha256-b' 'sha256-own'");
    EXPECT_EQ(body_of(serve("/docs")), "docs");
    EXPECT_EQ(body_of(serve("/about.html?x=1")), "about");
}

TEST_F(AssetServerTest, OtherFilesWithTheirContentTypeAndNoPolicy) {
    struct Case {
        const char* path;
        const char* body;
        const char* content_type;
    };
    // An extension without a type of its own, such as .bin, is sent as application/octet-stream.
    // In the last case %2F has to be decoded to a slash before the lookup.
    const Case cases[] = {
        {"/assets/app.js", "console.log(1)", "text/javascript; charset=utf-8"},
        {"/assets/style.css", "body{}", "text/css; charset=utf-8"},
        {"/0.png", "png", "image/png"},
        {"/logo.svg", "<svg/>", "image/svg+xml"},
        {"/data.json", "{}", "application/json"},
        {"/favicon.ico", "ico", "image/x-icon"},
        {"/font.woff2", "woff2", "font/woff2"},
        {"/blob.bin", "bin", "application/octet-stream"},
        {"/assets/app.js?v=2", "console.log(1)", "text/javascript; charset=utf-8"},
        {"/assets%2Fapp.js", "console.log(1)", "text/javascript; charset=utf-8"},
    };
    for (const auto& c : cases) {
        const auto response = serve(c.path);
        EXPECT_EQ(body_of(response), c.body) << c.path;
        EXPECT_EQ(response.content_type, c.content_type) << c.path;
        EXPECT_FALSE(response.content_security_policy.has_value()) << c.path;
    }
}

TEST_F(AssetServerTest, DamagedEntryFallsBackToTheEntryDocument) {
    // Cuts one byte off the compressed form, so the file is listed but does not unpack.
    files_.stored("/0.png").pop_back();
    const auto response = serve("/0.png");
    EXPECT_EQ(body_of(response), kIndex);
    EXPECT_EQ(response.content_type, "text/html; charset=utf-8");
}

TEST_F(AssetServerTest, NothingToServeWhenTheEntryDocumentIsDamagedToo) {
    // Flipping all bits of the last byte is sure to change it, whatever it was.
    files_.stored("/index.html").back() ^= 0xFF;
    const auto response = serve("/missing.png");
    EXPECT_FALSE(response.found);
    EXPECT_TRUE(response.body.empty());
    EXPECT_FALSE(response.content_security_policy.has_value());
}

}  // namespace
}  // namespace papyra::assets
