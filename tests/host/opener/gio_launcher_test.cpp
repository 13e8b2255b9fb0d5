#include "services/opener/gio_launcher.hpp"

#include <gtest/gtest.h>

namespace papyra::services {
namespace {

// Nothing on any system handles these, so nothing is ever started here.
TEST(GioLauncher, WhatNoApplicationHandlesIsAnErrorNotACrash) {
    GioLauncher launcher;
    const auto scheme = launcher.open("papyra-test-no-such-scheme:x", std::nullopt);
    ASSERT_FALSE(scheme.ok());
    EXPECT_TRUE(scheme.error().starts_with("Failed to open papyra-test-no-such-scheme:x: ")) << scheme.error();

    const auto program = launcher.open("file:///papyra-test/x.pdf", "papyra-test-no-such-program");
    ASSERT_FALSE(program.ok());
    EXPECT_EQ(
        program.error(),
        "Failed to open file:///papyra-test/x.pdf: no installed application is named papyra-test-no-such-program");
}

}  // namespace
}  // namespace papyra::services
