/*
 * Sets up an AppService on a context with an empty asset table, sends it commands through
 * call_service and checks the answers: fixed facts about the program come back as JSON values, the
 * listener commands as errors.
 */
#include "services/app/app_service.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "context/app_context.hpp"
#include "platform/base_directory.hpp"
#include "support/service_call.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;
using papyra::testing::call_service;

class AppServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto context = generate_app_context(AssetTable({}, {}, {}));
        const auto directories = platform::BaseDirectories::from_environment(context.settings.identifier);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no command reaches a
        // service whose setup failed.
        const auto ready = service_.setup(ipc::ServiceEnvironment{context, directories});
        ASSERT_TRUE(ready.ok()) << ready.error();
    }

    AppService service_;
};

TEST_F(AppServiceTest, AnswersTheGrantedQueriesFromTheProgramItself) {
    struct Case {
        const char* command;
        json answer;
    };
    const Case cases[] = {
        {"version", "0.2.1"},
        {"shell_version", "0.2.1"},
        {"name", "纸莎簿"},
        {"identifier", "com.papyra.local"},
        {"bundle_type", nullptr},
        {"supports_multiple_windows", false},
    };
    // A null answer, as for bundle_type, is still a success: ok() has to hold before the JSON null
    // is compared.
    for (const auto& c : cases) {
        const auto answer = call_service(service_, c.command);
        ASSERT_TRUE(answer.ok()) << c.command << ": " << answer.error();
        EXPECT_EQ(*answer, c.answer) << c.command;
    }
}

TEST_F(AppServiceTest, AppLevelListenersAreNotSupported) {
    for (const char* command : {"register_listener", "remove_listener"}) {
        const auto answer = call_service(service_, command, {{"event", "exit"}, {"handler", 1}});
        ASSERT_FALSE(answer.ok()) << command;
        // The message carries the command's own name, so each pass expects a different text, such
        // as "app command register_listener not supported".
        EXPECT_EQ(answer.error(), std::string("app command ") + command + " not supported");
    }
}

}  // namespace
}  // namespace papyra::services
