/*
 * Runs the file service against real files in a scratch folder made for each test. SetUp points
 * HOME and the XDG variables into that folder before the service reads its directories from them,
 * and TearDown puts the old values back and deletes the folder. A request passes the permission
 * check first and then goes to the service, whose reply comes back through a future; the blocking
 * helpers wait for it. The remaining functions unpack replies, recording a test failure when the
 * kind is wrong, or prepare and inspect files.
 */
#include "fs_fixture.hpp"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "ipc/service.hpp"
#include "permissions/build_permission_table.hpp"
#include "permissions/permission_check.hpp"

namespace papyra::fs_test {
namespace {

// Taken before any test runs: other tests point TMPDIR at folders that do not exist.
const std::filesystem::path kScratchParent = [] {
    // The overload with an error code does not throw. An exception during static initialisation
    // would end the program before any test ran.
    std::error_code failure;
    auto folder = std::filesystem::temp_directory_path(failure);
    return failure ? std::filesystem::path("/tmp") : folder;
}();

void set_environment(const std::string& name, const std::optional<std::string>& value) {
    // No value means the variable was not set before, which differs from being set to an empty
    // text, so it is removed.
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

// As the page's encodeURIComponent does it.
std::string uri_encoded(const std::string& text) {
    std::string encoded;
    // Unsigned, because isalnum must not be given a negative value and %02X has to print exactly
    // two digits.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
            encoded += static_cast<char>(c);
        } else {
            // Room for "%", two hex digits and the closing NUL. A blank becomes %20, and "图" with
            // its three UTF-8 bytes becomes %E5%9B%BE.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

}  // namespace

FsServiceTest::FsServiceTest()
    : context_{AppSettings{}, AssetTable({}, {}, {}), std::nullopt, PackageInfo{},
               build_permission_table(kBuildPlatform)} {}

void FsServiceTest::SetUp() {
    // mkdtemp replaces the six X in place, so the text must be writable and root_ is taken from it
    // only afterwards.
    std::string pattern = (kScratchParent / "papyra-fs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    const std::pair<const char*, std::filesystem::path> folders[] = {{"HOME", home()},
                                                                      {"XDG_CONFIG_HOME", root_ / "config"},
                                                                      {"XDG_DATA_HOME", root_ / "data"},
                                                                      {"XDG_CACHE_HOME", root_ / "cache"}};
    for (const auto& [name, folder] : folders) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv runs, since that call may invalidate the pointer
        // from getenv.
        saved_environment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, folder.c_str(), 1);
    }
    std::filesystem::create_directories(documents());
    std::filesystem::create_directories(app_data());

    // Has to follow the loop above, or the service would work in the user's real folders.
    const auto directories = platform::BaseDirectories::from_environment("com.papyra.local");
    service_ = std::make_unique<services::FsService>();
    ASSERT_TRUE(service_->setup(ipc::ServiceEnvironment{context_, directories}).ok());
}

void FsServiceTest::TearDown() {
    // The service goes first, while its folder and the environment are still in place.
    service_.reset();
    for (const auto& [name, value] : saved_environment_) set_environment(name, value);
    std::filesystem::remove_all(root_);
}

std::future<ipc::InvokeReply> FsServiceTest::send(ipc::InvokeRequest request) {
    // Shared because the reply callback may run after this function has returned, and a promise
    // itself can only be moved.
    auto promise = std::make_shared<std::promise<ipc::InvokeReply>>();
    auto answer = promise->get_future();
    request.command_key = "plugin:fs|" + request.command;
    auto grants = ipc::check_call(context_.permissions, request.command_key, "main", "main",
                                  ipc::CallOrigin::local());
    // A refused call is answered through the same future, so callers see it as an ordinary error
    // reply; the service is not asked.
    if (!grants) {
        promise->set_value(ipc::reply_error(grants.error()));
        return answer;
    }
    request.window_label = "main";
    request.webview_label = "main";
    request.grants = std::move(*grants);
    service_->handle(std::move(request), [promise](ipc::InvokeReply reply) { promise->set_value(std::move(reply)); });
    return answer;
}

std::future<ipc::InvokeReply> FsServiceTest::send(const std::string& command, nlohmann::json args) {
    ipc::InvokeRequest request;
    request.command = command;
    request.args = std::move(args);
    return send(std::move(request));
}

namespace {

ipc::InvokeReply wait_for(std::future<ipc::InvokeReply> answer) {
    // Turns a missing reply into an error the test can report instead of hanging. Dropping a
    // future that came from a promise does not block.
    if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        return ipc::reply_error("no answer within 10 s");
    return answer.get();
}

}  // namespace

ipc::InvokeReply FsServiceTest::call(const std::string& command, nlohmann::json args) {
    return wait_for(send(command, std::move(args)));
}

ipc::InvokeReply FsServiceTest::call(ipc::InvokeRequest request) { return wait_for(send(std::move(request))); }

ipc::InvokeReply FsServiceTest::send_bytes(const std::string& command, const std::string& path, ipc::Bytes body,
                                           std::optional<std::string> options) {
    ipc::InvokeRequest request;
    request.command = command;
    request.body = std::move(body);
    // Only the path is encoded; the options travel as given, which lets tests send broken JSON.
    request.headers["path"] = uri_encoded(path);
    if (options) request.headers["options"] = *options;
    return call(std::move(request));
}

nlohmann::json value_of(const ipc::InvokeReply& reply) {
    if (const auto* value = std::get_if<nlohmann::json>(&reply)) return *value;
    if (const auto* error = std::get_if<ipc::InvokeError>(&reply)) ADD_FAILURE() << "failed: " << error->message;
    else ADD_FAILURE() << "answered bytes, not JSON";
    // Null is also what a successful write answers, so the recorded failure, not this value, is
    // what makes the test fail.
    return nullptr;
}

ipc::Bytes bytes_of(const ipc::InvokeReply& reply) {
    if (const auto* bytes = std::get_if<ipc::Bytes>(&reply)) return *bytes;
    if (const auto* error = std::get_if<ipc::InvokeError>(&reply)) ADD_FAILURE() << "failed: " << error->message;
    else ADD_FAILURE() << "answered JSON, not bytes";
    return {};
}

std::string error_of(const ipc::InvokeReply& reply) {
    if (const auto* error = std::get_if<ipc::InvokeError>(&reply)) return error->message;
    ADD_FAILURE() << "succeeded";
    return {};
}

ipc::Bytes to_bytes(std::string_view text) { return ipc::Bytes(text.begin(), text.end()); }

void put_file(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of the statement, so the content is written out
    // before the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> tree_of(const std::filesystem::path& folder) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto name = std::filesystem::relative(entry.path(), folder).string();
        // Links are tested first because is_directory and is_regular_file follow them and would
        // report the target.
        if (entry.is_symlink()) {
            tree[name] = "<link to " + std::filesystem::read_symlink(entry.path()).string() + ">";
        } else if (entry.is_directory()) {
            tree[name] = "<folder>";
        } else if (entry.is_regular_file()) {
            tree[name] = file_text(entry.path());
        } else {
            tree[name] = "<special>";
        }
    }
    return tree;
}

}  // namespace papyra::fs_test
