/*
 * Sends commands to PathService by name with JSON arguments and compares the JSON answer or the
 * error text. The fixture fixes the environment, reads the base folders from it and runs setup,
 * after which resolve_directory can map number codes to folders. Two helpers split the outcomes:
 * answer expects success, error expects failure, and both report a surprise without ending the
 * test.
 */
#include "services/path/path_service.hpp"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "context/app_context.hpp"
#include "platform/base_directory.hpp"
#include "support/scoped_environment.hpp"
#include "support/service_call.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;
using papyra::testing::call_service;

class PathServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.set("HOME", "/home/ada");
        // The trailing slash must not show in the answers: the data folder is expected as
        // "/xdg/data/com.papyra.local", without a doubled slash.
        environment_.set("XDG_DATA_HOME", "/xdg/data/");
        // The expected error for code 22 depends on this variable being absent, whatever the
        // machine running the tests has set.
        environment_.unset("XDG_RUNTIME_DIR");
        const auto directories = platform::BaseDirectories::from_environment("com.papyra.local");
        AppContext context{AppSettings{}, AssetTable({}, {}, {}), std::nullopt, PackageInfo{}, PermissionTable{}};
        const auto ready = service_.setup(ipc::ServiceEnvironment{context, directories});
        ASSERT_TRUE(ready.ok()) << ready.error();
    }

    json answer(const std::string& command, json args) {
        auto reply = call_service(service_, command, std::move(args));
        // A non-fatal check, since the fatal ones need a function that returns void. The message
        // after it is evaluated only on failure, so error() is not asked of a successful reply.
        EXPECT_TRUE(reply.ok()) << command << ": " << reply.error();
        // A failed call yields JSON null, which equals none of the expected answers, so the
        // caller's comparison fails as well.
        return reply.ok() ? *reply : json();
    }

    std::string error(const std::string& command, json args) {
        auto reply = call_service(service_, command, std::move(args));
        EXPECT_FALSE(reply.ok()) << command << " answered " << (reply.ok() ? reply->dump() : "");
        return reply.ok() ? "" : reply.error();
    }

    // A member and not a local of SetUp, so the variables stay set while the test body runs. Being
    // declared first, it is destroyed after the service.
    papyra::testing::ScopedEnvironment environment_;
    PathService service_;
};

TEST_F(PathServiceTest, ResolvesDirectoryCodesToTheirFolders) {
    EXPECT_EQ(answer("resolve_directory", {{"directory", 14}}), "/xdg/data/com.papyra.local");
    EXPECT_EQ(answer("resolve_directory", {{"directory", 21}}), "/home/ada");
    // A null path counts as no path at all. A given one is appended and normalised, so
    // "page-assets/./0f8c/" loses its dot and its trailing slash.
    EXPECT_EQ(answer("resolve_directory", {{"directory", 17}, {"path", nullptr}}), "/xdg/data/com.papyra.local/logs");
    EXPECT_EQ(answer("resolve_directory", {{"directory", 14}, {"path", "page-assets/./0f8c/"}}),
              "/xdg/data/com.papyra.local/page-assets/0f8c");
}

TEST_F(PathServiceTest, RefusesUnknownCodesAndFoldersThisEnvironmentLacks) {
    EXPECT_EQ(error("resolve_directory", {{"directory", 0}}), "unknown directory code: 0");
    EXPECT_EQ(error("resolve_directory", {{"directory", 24}}), "unknown directory code: 24");
    // This is 2^32 + 14. Cut down to 32 bits it would become the valid code 14, so the range check
    // has to see the full number.
    EXPECT_EQ(error("resolve_directory", {{"directory", 4294967310u}}), "unknown directory code: 4294967310");
    EXPECT_EQ(error("resolve_directory", {{"directory", 22}}), "the folder $RUNTIME is not available");
    const auto invalid = "invalid argument directory: expected a directory code";
    // A negative number, a string, a fraction and a missing key are malformed arguments, whereas 0
    // and 24 above are well-formed codes that stand for no folder.
    EXPECT_EQ(error("resolve_directory", {{"directory", -14}}), invalid);
    EXPECT_EQ(error("resolve_directory", {{"directory", "14"}}), invalid);
    EXPECT_EQ(error("resolve_directory", {{"directory", 14.5}}), invalid);
    EXPECT_EQ(error("resolve_directory", json::object()), invalid);
    EXPECT_EQ(error("resolve_directory", {{"directory", 14}, {"path", 3}}), "invalid argument path: expected a path");
}

TEST_F(PathServiceTest, EveryTextCommandAnswersFromItsArguments) {
    struct Case {
        const char* command;
        json args;
        json expected;
    };
    // The resolve case starts with an absolute path, so its answer does not depend on the working
    // folder. Removing the extension "md" takes the dot with it, and a null ext behaves like a
    // missing one.
    const Case cases[] = {
        {"join", {{"paths", {"/data", "page-assets", "0f8c"}}}, "/data/page-assets/0f8c"},
        {"resolve", {{"paths", {"/data", "../x"}}}, "/x"},
        {"normalize", {{"path", "/notes//a/../b.md"}}, "/notes/b.md"},
        {"dirname", {{"path", "/notes/b.md"}}, "/notes"},
        {"basename", {{"path", "/notes/b.md"}}, "b.md"},
        {"basename", {{"path", "/notes/b.md"}, {"ext", "md"}}, "b"},
        {"basename", {{"path", "/notes/b.md"}, {"ext", nullptr}}, "b.md"},
        {"extname", {{"path", "/notes/b.md"}}, "md"},
        {"is_absolute", {{"path", "/notes"}}, true},
        {"is_absolute", {{"path", "notes"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(c.command, c.args), c.expected) << c.command << " " << c.args;
}

TEST_F(PathServiceTest, MalformedArgumentsAreRefused) {
    // One wrong element spoils the whole list, and a bare string is not taken as a list of one.
    EXPECT_EQ(error("join", {{"paths", {"/a", 1}}}), "invalid argument paths: expected a list of paths");
    EXPECT_EQ(error("join", {{"paths", "/a"}}), "invalid argument paths: expected a list of paths");
    EXPECT_EQ(error("resolve", json::object()), "invalid argument paths: expected a list of paths");
    EXPECT_EQ(error("normalize", json::object()), "invalid argument path: expected a path");
    EXPECT_EQ(error("basename", {{"path", "/a.md"}, {"ext", 1}}), "invalid argument ext: expected an extension");
    EXPECT_EQ(error("dirname", {{"path", "/"}}), "path has no parent folder: /");
    // An unknown command still gets an answer: an error that names it.
    EXPECT_EQ(error("to_absolute", {{"path", "a"}}), "path command to_absolute not supported");
}

}  // namespace
}  // namespace papyra::services
