/*
 * Checks lookups, decompression and policy hashes of AssetTable. CompressedTable supplies real
 * brotli streams and owns the bytes that the table refers to, so it has to outlive each table
 * taken from it. The damage test changes those bytes in place and takes a new table for every
 * attempt.
 */
#include "context/asset_table.hpp"

#include <string>

#include <gtest/gtest.h>

#include "context/compressed_table.hpp"

namespace papyra {
namespace {

using testing::CompressedTable;

// The marker keeps a missing file apart from one that is present but empty.
std::string text_of(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<nothing>");
}

// Larger than one 4096-byte chunk both compressed and decompressed.
std::string incompressible_text(std::size_t size) {
    // The fixed seed gives the same text on every run. Its characters range over 90 values, from
    // '!' (33) to 'z' (122), about 6.5 bits each, so 20000 of them cannot shrink much below 16000
    // bytes.
    std::string text;
    std::uint32_t state = 12345;
    while (text.size() < size) {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on; the shift skips
        // the low bits, which repeat after short periods.
        state = state * 1103515245u + 12345u;
        text += static_cast<char>('!' + (state >> 16) % 90);
    }
    return text;
}

TEST(AssetTable, FindsEntriesByTheirExactKey) {
    const std::string big = incompressible_text(20000);
    CompressedTable files({{"/index.html", "<!doctype html>"}, {"/assets/app.js", big}, {"/0.png", "png"}}, {}, {});
    const auto table = files.table();
    EXPECT_EQ(text_of(table.get("/index.html")), "<!doctype html>");
    EXPECT_EQ(text_of(table.get("/assets/app.js")), big);
    // Guards the premise of the check above: the stream really spans more than one chunk.
    EXPECT_GT(files.stored("/assets/app.js").size(), 4096u);
    EXPECT_EQ(text_of(table.get("/0.png")), "png");
    // Near misses: other case, no leading slash, a shortened name, a trailing space, a bare folder
    // and the empty key.
    for (const char* key : {"/INDEX.HTML", "index.html", "/index.htm", "/index.html ", "/assets", ""}) {
        EXPECT_FALSE(table.get(key).has_value()) << key;
    }
}

TEST(AssetTable, DamagedStreamsYieldNothingRatherThanPartOfTheFile) {
    const std::string big = incompressible_text(20000);
    CompressedTable files({{"/a.js", big}}, {}, {});
    // stored refers to the fixture's own bytes, while intact is a separate copy from which each
    // case starts again.
    auto& stored = files.stored("/a.js");
    const auto intact = stored;

    stored.resize(intact.size() / 2);
    EXPECT_FALSE(files.table().get("/a.js").has_value()) << "cut in half";

    stored.assign(intact.begin(), intact.end() - 1);
    EXPECT_FALSE(files.table().get("/a.js").has_value()) << "last byte missing";

    stored = intact;
    stored.push_back(0);
    EXPECT_FALSE(files.table().get("/a.js").has_value()) << "trailing byte";

    stored = intact;
    // XOR with 0xFF inverts all eight bits, so the byte is certain to change while the length
    // stays the same.
    stored.back() ^= 0xFF;
    EXPECT_FALSE(files.table().get("/a.js").has_value()) << "flipped last byte";

    stored.clear();
    EXPECT_FALSE(files.table().get("/a.js").has_value()) << "empty";

    stored = intact;
    // With the original bytes back the lookup succeeds, so the failures above came from the
    // damage.
    EXPECT_EQ(text_of(files.table().get("/a.js")), big);
}

TEST(AssetTable, PageHashesFollowTheScriptHashes) {
    CompressedTable files({{"/index.html", ""}, {"/about.html", ""}}, {"'sha256-a'", "'sha256-b'"},
                          {{"/index.html", {}}, {"/about.html", {"'sha256-own'"}}});
    const auto table = files.table();
    using Hashes = std::vector<std::string>;
    EXPECT_EQ(table.csp_hashes("/index.html"), (Hashes{"'sha256-a'", "'sha256-b'"}));
    EXPECT_EQ(table.csp_hashes("/about.html"), (Hashes{"'sha256-a'", "'sha256-b'", "'sha256-own'"}));
    // A page without an entry gets the same answer as one with an empty list: the script hashes
    // alone.
    EXPECT_EQ(table.csp_hashes("/other.html"), (Hashes{"'sha256-a'", "'sha256-b'"}));
}

}  // namespace
}  // namespace papyra
