#include "services/window/screen_fit.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace papyra::services {
namespace {

TEST(ScreenFit, SizesAreLogicalPixelsNoLargerThanTheScreen) {
    struct Case {
        WindowSize size;
        double scale;
        int width;
        int height;
    };
    const LogicalSize screen{1280, 900};
    const Case cases[] = {
        {{1200, 800, SizeUnit::Logical}, 2, 1200, 800},
        {{1200, 800, SizeUnit::Physical}, 2, 600, 400},
        {{40000, 40000, SizeUnit::Logical}, 1, 1280, 900},
        {{40000, 500, SizeUnit::Physical}, 2, 1280, 250},
        {{std::numeric_limits<double>::max(), 1e300, SizeUnit::Logical}, 1, 1280, 900},
        {{0, 0.4, SizeUnit::Logical}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const auto fitted = fit_to_screen(c.size, c.scale, screen);
        EXPECT_EQ(fitted.width, c.width) << c.size.width;
        EXPECT_EQ(fitted.height, c.height) << c.size.height;
    }
}

}  // namespace
}  // namespace papyra::services
