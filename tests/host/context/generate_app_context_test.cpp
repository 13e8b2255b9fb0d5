/*
 * Builds application contexts from small asset tables and checks the package data, the settings
 * and the window icon. The icon is decoded from the asset "/0.png", so the tests store tiny PNG
 * files under that key, with pixels known in advance, and compare the decoded bytes.
 */
#include "context/app_context.hpp"

#include <gtest/gtest.h>

#include "context/compressed_table.hpp"

namespace papyra {
namespace {

using testing::CompressedTable;

// 3 by 2 pixels without alpha: red, green, blue over three greys. A row of
// nine bytes is padded to twelve in the decoded pixbuf.
constexpr char kRgbPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x02\x00"
    "\x00\x00\x12\x16\xf1\x4d\x00\x00\x00\x17\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xc0\x00\xc1\x5c\x22\x72\x1a"
    "\x46\x36\x6e\x01\x51\x00\x33\x59\x04\xc0\xe4\x24\x98\xcb\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// 2 by 1 pixels with alpha: (1, 2, 3, 4) and (5, 6, 7, 8).
constexpr char kRgbaPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x60\x64\x62\x66\x61\x65\x63\xe7\x00\x00"
    "\x00\x81\x00\x25\x98\x75\xd0\x9f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Needs no hashes, so both hash lists stay empty. The table and its bytes are gone on return, so
// the icon has to hold its own pixels.
std::optional<RgbaImage> icon_from(std::map<std::string, std::string> files) {
    CompressedTable table(std::move(files), {}, {});
    return generate_app_context(table.table()).default_window_icon;
}

TEST(GenerateAppContext, PackageInfoAndSettings) {
    CompressedTable table({{"/index.html", "<!doctype html>"}}, {"'sha256-a'"}, {{"/index.html", {}}});
    const auto context = generate_app_context(table.table());
    EXPECT_EQ(context.package.name, "纸莎簿");
    EXPECT_EQ(context.package.version.to_string(), "0.2.1");
    // The version is held twice, as text in the settings and as a structured value in the package;
    // the two must agree.
    EXPECT_EQ(context.settings.version, context.package.version.to_string());
    EXPECT_EQ(context.settings.windows.front().label, "main");
    EXPECT_TRUE(context.assets.get("/index.html").has_value());
}

TEST(GenerateAppContext, DefaultWindowIconIsTheApplicationMarkAsTightRgbaRows) {
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end; the - 1 leaves out the terminator of the literal.
    const auto opaque = icon_from({{"/0.png", std::string(kRgbPng, sizeof kRgbPng - 1)}});
    ASSERT_TRUE(opaque.has_value());
    EXPECT_EQ(opaque->width, 3u);
    EXPECT_EQ(opaque->height, 2u);
    // 3 x 2 pixels of four bytes make 24. Alpha is filled in as 255, and the three padding bytes
    // after each decoded row must be skipped, or 10, 20, 30 would not follow directly on the first
    // row.
    EXPECT_EQ(opaque->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  //
                                                         10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255}));

    const auto translucent = icon_from({{"/0.png", std::string(kRgbaPng, sizeof kRgbaPng - 1)}});
    ASSERT_TRUE(translucent.has_value());
    EXPECT_EQ(translucent->width, 2u);
    EXPECT_EQ(translucent->height, 1u);
    // The colours stay as stored, not multiplied by alpha: at alpha 4 of 255 the values 1, 2, 3
    // would all fall to 0.
    EXPECT_EQ(translucent->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(GenerateAppContext, WithoutADecodableMarkThereIsNoIcon) {
    EXPECT_FALSE(icon_from({{"/index.html", ""}}).has_value());
    EXPECT_FALSE(icon_from({{"/0.png", "not a picture"}}).has_value());
    // 40 bytes hold the signature (8), the whole header chunk (25) and 7 bytes of the next chunk,
    // so the size is readable but no pixel data is.
    EXPECT_FALSE(icon_from({{"/0.png", std::string(kRgbPng, 40)}}).has_value()) << "truncated PNG";
}

}  // namespace
}  // namespace papyra
