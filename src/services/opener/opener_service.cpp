/*
 * Answers the opener commands by turning their arguments into URIs for the launcher. Opening a
 * path or a URL builds a CallScope from the permission table, the request's grants and the base
 * directories, and asks it before launching. Revealing reduces each item to its holding folder and
 * launches each distinct folder once. setup() must run before handle(), because the scope is built
 * from the two pointers it stores. Each call runs to its end inside handle(), which then responds
 * exactly once.
 */
#include "services/opener/opener_service.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>

#include "context/app_context.hpp"
#include "core/message_excerpt.hpp"
#include "ipc/call_arguments.hpp"
#include "permissions/call_scope.hpp"
#include "services/optional_arguments.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

Result<std::string> file_uri(const std::filesystem::path& path) {
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (uri == nullptr) {
        std::string message =
            "Failed to open " + message_excerpt(path.string()) + ": " + (error ? error->message : "not a file path");
        g_clear_error(&error);
        return make_error(std::move(message));
    }
    std::string text(uri);
    g_free(uri);
    return text;
}

// A non-null "paths" wins and "path" is then ignored, even if the list is malformed. An empty list
// is accepted, and the reveal then succeeds without opening anything.
Result<std::vector<std::string>> reveal_paths(const json& args) {
    constexpr char kExpected[] = "a list of absolute paths";
    if (const auto* paths = given_member(args, "paths")) {
        if (!paths->is_array()) return make_error(ipc::invalid_argument("paths", kExpected));
        std::vector<std::string> texts;
        for (const auto& path : *paths) {
            if (!path.is_string()) return make_error(ipc::invalid_argument("paths", kExpected));
            texts.push_back(path.get<std::string>());
        }
        return texts;
    }
    const auto* path = ipc::string_argument(args, "path");
    if (path == nullptr) return make_error(ipc::invalid_argument("path", "an absolute path"));
    return std::vector<std::string>{*path};
}

// The folder that holds the item, so the file manager shows the item in it.
Result<std::filesystem::path> holding_folder(const std::string& text) {
    // Normalising works on the text alone and follows no symbolic link, so for an item that is a
    // link the result is the folder holding the link, not its target.
    auto item = std::filesystem::path(text).lexically_normal();
    if (!item.is_absolute()) return make_error(ipc::invalid_argument("paths", "a list of absolute paths"));
    // A trailing slash leaves an empty filename, and parent_path would strip only that slash.
    // "/a/b/" therefore becomes "/a/b" first and then "/a", the same answer as for "/a/b". The
    // root stays "/".
    if (!item.has_filename()) item = item.parent_path();
    return item.parent_path();
}

}  // namespace

OpenerService::OpenerService(std::unique_ptr<Launcher> launcher) : launcher_(std::move(launcher)) {}

Result<void> OpenerService::setup(const ipc::ServiceEnvironment& environment) {
    // Only addresses are kept, so both objects must outlive the service's calls.
    permissions_ = &environment.context.permissions;
    directories_ = &environment.directories;
    return {};
}

void OpenerService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    // The lambda is called on the spot, so capturing the request by reference is sound; it gathers
    // the outcome of every branch into one Result for the single response below.
    const auto done = [this, &request]() -> Result<void> {
        const auto& command = request.command;
        if (command == "open_path") return open_path(request);
        if (command == "open_url") return open_url(request);
        if (command == "reveal_item_in_dir") return reveal(request);
        return make_error("opener command " + command + " not supported");
    }();
    respond(done ? ipc::InvokeReply(json(nullptr)) : ipc::reply_error(done.error()));
}

Result<void> OpenerService::open_path(const ipc::InvokeRequest& request) const {
    const auto* path = ipc::string_argument(request.args, "path");
    if (path == nullptr) return make_error(ipc::invalid_argument("path", "a path"));
    const auto program = optional_string(request.args, "with", "a program name");
    if (!program) return make_error(program.error());

    const ipc::CallScope scope(*permissions_, "opener", request.grants, *directories_);
    const auto permitted = ipc::check_open_path(scope, *path, *program);
    if (!permitted) return make_error(permitted.error());
    // The URI is built from the path the check returned, not from the argument, so what is
    // launched is what was checked.
    const auto uri = file_uri(*permitted);
    if (!uri) return make_error(uri.error());
    return launcher_->open(*uri, *program);
}

Result<void> OpenerService::open_url(const ipc::InvokeRequest& request) const {
    const auto* url = ipc::string_argument(request.args, "url");
    if (url == nullptr) return make_error(ipc::invalid_argument("url", "a URL"));
    const auto program = optional_string(request.args, "with", "a program name");
    if (!program) return make_error(program.error());

    const ipc::CallScope scope(*permissions_, "opener", request.grants, *directories_);
    if (!scope.permits_url(*url)) {
        auto message = "Not allowed to open url " + message_excerpt(*url);
        // There are two layers here: the Result, already known to be a success, and the optional
        // inside it, which is empty when the call named no program.
        if (*program) message += " with " + message_excerpt(**program);
        return make_error(std::move(message));
    }
    return launcher_->open(*url, *program);
}

Result<void> OpenerService::reveal(const ipc::InvokeRequest& request) const {
    const auto paths = reveal_paths(request.args);
    if (!paths) return make_error(paths.error());
    // All folders are worked out before the first launch, so one relative path in the list fails
    // the call with nothing opened.
    std::vector<std::filesystem::path> folders;
    for (const auto& path : *paths) {
        auto folder = holding_folder(path);
        if (!folder) return make_error(folder.error());
        // Two items in the same folder open it once; the linear search keeps the folders in the
        // order they were first named.
        if (std::ranges::find(folders, *folder) == folders.end()) folders.push_back(std::move(folder).value());
    }
    for (const auto& folder : folders) {
        const auto uri = file_uri(folder);
        if (!uri) return make_error(uri.error());
        // The first failure ends the loop, and folders launched before it stay open.
        if (auto opened = launcher_->open(*uri, std::nullopt); !opened) return opened;
    }
    return {};
}

}  // namespace papyra::services
