/*
 * Runs two percent decoders over the same texts: the strict one rejects a malformed escape or an
 * escaped NUL, the lenient one copies malformed escapes through unchanged.
 */
#include "core/percent_decoding.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace papyra {
namespace {

using namespace std::string_literals;

TEST(PercentDecoding, StrictAndLenientReadingsOfEachText) {
    struct Case {
        std::string text;
        std::optional<std::string> strict;
        std::string lenient;
    };
    // In "%%41" the first percent sign has no two hex digits after it and stays, then "%41"
    // becomes "A". The s suffix keeps the NUL and the "x" behind it in the expected string.
    const Case cases[] = {
        {"", "", ""},
        {"/plain/path.md", "/plain/path.md", "/plain/path.md"},
        {"%2Fhome%2fme%20x", "/home/me x", "/home/me x"},
        {"%E7%BA%B8", "纸", "纸"},
        {"100%", std::nullopt, "100%"},
        {"%2", std::nullopt, "%2"},
        {"a%zzb", std::nullopt, "a%zzb"},
        {"%%41", std::nullopt, "%A"},
        // An escaped NUL would cut a path short after its check.
        {"%2Ftmp%00x", std::nullopt, "/tmp\0x"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percent_decode(c.text), c.strict) << c.text;
        EXPECT_EQ(percent_decode_leniently(c.text), c.lenient) << c.text;
    }
}

}  // namespace
}  // namespace papyra
