#include "services/window/window_service.hpp"

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "context/app_context.hpp"
#include "platform/base_directory.hpp"
#include "support/service_call.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;
using papyra::testing::call_service;

std::string describe(const std::optional<WindowSize>& size) {
    if (!size) return "none";
    std::ostringstream text;
    text << size->width << "x" << size->height << (size->unit == SizeUnit::Physical ? " physical" : " logical");
    return text.str();
}

// One line per command, so a table can say what the window was asked to do.
struct Describe {
    std::string operator()(const SetDecorations& c) const {
        return std::string("decorations ") + (c.value ? "on" : "off");
    }
    std::string operator()(const SetResizable& c) const { return std::string("resizable ") + (c.value ? "on" : "off"); }
    std::string operator()(const SetMinSize& c) const { return "min " + describe(c.value); }
    std::string operator()(const SetMaxSize& c) const { return "max " + describe(c.value); }
    std::string operator()(const SetSize& c) const { return "size " + describe(c.value); }
    std::string operator()(Center) const { return "center"; }
    std::string operator()(Maximize) const { return "maximize"; }
    std::string operator()(WindowQuery query) const { return "query " + std::to_string(static_cast<int>(query)); }
};

class RecordingControl final : public WindowControl {
public:
    std::vector<std::string> performed;
    Result<WindowAnswer> answer = WindowAnswer{};

    void perform(WindowCommand command, Done done) override {
        performed.push_back(std::visit(Describe{}, command));
        done(answer);
    }
};

class WindowServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppContext context{AppSettings{}, AssetTable({}, {}, {}), std::nullopt, PackageInfo{}, PermissionTable{}};
        WindowSettings window;
        window.label = "main";
        context.settings.windows.push_back(window);
        const auto directories = platform::BaseDirectories::from_environment("com.papyra.local");
        const auto ready = service_.setup(ipc::ServiceEnvironment{context, directories});
        ASSERT_TRUE(ready.ok()) << ready.error();
    }

    std::unique_ptr<RecordingControl> owned_control_ = std::make_unique<RecordingControl>();
    RecordingControl& control_ = *owned_control_;
    WindowService service_{std::move(owned_control_)};
};

TEST_F(WindowServiceTest, TheInterfacesWindowSetUpReachesTheWindowInOrder) {
    struct Step {
        const char* command;
        json value;  // absent from the call when null and `with_value` is false
        bool with_value;
        const char* performed;
    };
    const Step steps[] = {
        {"set_decorations", true, true, "decorations on"},
        {"set_resizable", true, true, "resizable on"},
        {"set_min_size", {{"Logical", {{"width", 900}, {"height", 600}}}}, true, "min 900x600 logical"},
        {"set_max_size", nullptr, true, "max none"},
        {"set_size", {{"Logical", {{"width", 1200}, {"height", 800}}}}, true, "size 1200x800 logical"},
        {"center", nullptr, false, "center"},
        {"maximize", nullptr, false, "maximize"},
    };
    std::vector<std::string> expected;
    for (const auto& step : steps) {
        json args = {{"label", "main"}};
        if (step.with_value) args["value"] = step.value;
        const auto answer = call_service(service_, step.command, args);
        ASSERT_TRUE(answer.ok()) << step.command << ": " << answer.error();
        EXPECT_EQ(*answer, nullptr);
        expected.push_back(step.performed);
    }
    EXPECT_EQ(control_.performed, expected);
}

TEST_F(WindowServiceTest, ReadsEachFormOfTheValueAndRefusesTheRest) {
    struct Case {
        const char* command;
        json value;
        const char* performed;  // null: refused with `error`
        const char* error;
    };
    const char* size_error =
        "invalid argument value: expected a size {\"Logical\": {width, height}} or {\"Physical\": {width, height}}";
    const Case cases[] = {
        {"set_decorations", false, "decorations off", nullptr},
        {"set_resizable", false, "resizable off", nullptr},
        {"set_size", {{"Physical", {{"width", 2400}, {"height", 1600}}}}, "size 2400x1600 physical", nullptr},
        {"set_min_size", {{"Logical", {{"width", 900.5}, {"height", 0}}}}, "min 900.5x0 logical", nullptr},
        {"set_max_size", {{"Physical", {{"width", 3000}, {"height", 2000}}}}, "max 3000x2000 physical", nullptr},
        {"set_min_size", nullptr, "min none", nullptr},
        {"set_decorations", "yes", nullptr, "invalid argument value: expected true or false"},
        {"set_resizable", nullptr, nullptr, "invalid argument value: expected true or false"},
        {"set_size", nullptr, nullptr, size_error},
        {"set_size", {{"Scaled", {{"width", 1}, {"height", 1}}}}, nullptr, size_error},
        {"set_size", {{"Logical", {{"width", 1200}}}}, nullptr, size_error},
        {"set_size", {{"Logical", {{"width", "1200"}, {"height", 800}}}}, nullptr, size_error},
        {"set_min_size", {{"Logical", {{"width", -1}, {"height", 600}}}}, nullptr, size_error},
        {"set_max_size",
         {{"Logical", {{"width", 1}, {"height", 1}}}, {"Physical", {{"width", 1}, {"height", 1}}}},
         nullptr,
         size_error},
        {"set_max_size", true, nullptr, size_error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.value.dump());
        control_.performed.clear();
        const auto answer = call_service(service_, c.command, {{"label", "main"}, {"value", c.value}});
        if (c.performed == nullptr) {
            ASSERT_FALSE(answer.ok());
            EXPECT_EQ(answer.error(), c.error);
            EXPECT_TRUE(control_.performed.empty());
            continue;
        }
        ASSERT_TRUE(answer.ok()) << answer.error();
        EXPECT_EQ(control_.performed, std::vector<std::string>{c.performed});
    }
}

TEST_F(WindowServiceTest, OnlyTheApplicationsOwnWindowIsThere) {
    const auto other = call_service(service_, "set_size",
                                    {{"label", "settings"}, {"value", {{"Logical", {{"width", 1}, {"height", 1}}}}}});
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error(), "window not found: settings");

    const auto unnamed = call_service(service_, "maximize");
    ASSERT_FALSE(unnamed.ok());
    EXPECT_EQ(unnamed.error(), "invalid argument label: expected a window label");
    EXPECT_TRUE(control_.performed.empty());
}

TEST_F(WindowServiceTest, QueriesAnswerInTheirOwnShapes) {
    struct Case {
        const char* command;
        WindowAnswer answer;
        json page_sees;
    };
    const Case cases[] = {
        {"inner_size", PhysicalSize{2400, 1600}, {{"width", 2400}, {"height", 1600}}},
        {"outer_size", PhysicalSize{2404, 1650}, {{"width", 2404}, {"height", 1650}}},
        {"inner_position", PhysicalPosition{-8, 40}, {{"x", -8}, {"y", 40}}},
        {"outer_position", PhysicalPosition{0, 0}, {{"x", 0}, {"y", 0}}},
        {"is_maximized", true, true},
        {"is_fullscreen", false, false},
        {"is_minimized", false, false},
        {"is_focused", true, true},
        {"is_decorated", true, true},
        {"is_resizable", true, true},
        {"is_visible", true, true},
        {"title", std::string("纸莎簿     Version：0.2.1"), "纸莎簿     Version：0.2.1"},
        {"scale_factor", 2.0, 2.0},
        {"theme", WindowTheme::Dark, "dark"},
        {"theme", WindowTheme::Light, "light"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        control_.answer = c.answer;
        const auto answer = call_service(service_, c.command, {{"label", "main"}});
        ASSERT_TRUE(answer.ok()) << answer.error();
        EXPECT_EQ(*answer, c.page_sees);
    }
    EXPECT_EQ(control_.performed.size(), std::size(cases));
}

TEST_F(WindowServiceTest, AWindowThatCannotBeReachedFailsTheCall) {
    control_.answer = make_error("the window is not open");
    const auto answer = call_service(service_, "center", {{"label", "main"}});
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "the window is not open");
}

TEST_F(WindowServiceTest, GrantedCommandsItDoesNotBuildSaySo) {
    for (const char* command :
         {"current_monitor", "available_monitors", "primary_monitor", "monitor_from_point", "cursor_position",
          "get_all_windows", "is_always_on_top", "is_closable", "is_enabled", "is_maximizable", "is_minimizable",
          "activity_name", "scene_identifier", "internal_toggle_maximize", "set_title"}) {
        const auto answer = call_service(service_, command, {{"label", "main"}});
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error(), std::string("window command ") + command + " not supported");
    }
    EXPECT_TRUE(control_.performed.empty());
}

}  // namespace
}  // namespace papyra::services
