/*
 * Checks that message_excerpt() returns short texts unchanged and reduces long ones to their two
 * ends around an ellipsis.
 */
#include "core/message_excerpt.hpp"

#include <string>

#include <gtest/gtest.h>

namespace papyra {
namespace {

TEST(MessageExcerpt, LongTextsKeepTheirStartAndEnd) {
    const std::string a(100, 'a');
    const std::string z(100, 'z');
    // 240 bytes stay whole, while 100 + 1 + 40 + 100 = 241 are cut to 100 at each end. Where byte
    // 100 falls inside "纸", that end shrinks to 99 bytes.
    const struct {
        std::string text;
        std::string excerpt;
    } cases[] = {
        {"", ""},
        {"/home/me/notes.md", "/home/me/notes.md"},
        {std::string(240, 'x'), std::string(240, 'x')},
        {a + "x" + std::string(40, 'm') + z, a + "…" + z},
        {a + std::string(1 << 20, 'm') + z, a + "…" + z},
        // "纸" is three bytes; neither cut splits it.
        {std::string(99, 'a') + "纸" + std::string(200, 'm') + "纸" + std::string(99, 'z'),
         std::string(99, 'a') + "…" + std::string(99, 'z')},
    };
    for (const auto& [text, excerpt] : cases) {
        EXPECT_EQ(message_excerpt(text), excerpt) << text.size();
    }
}

}  // namespace
}  // namespace papyra
