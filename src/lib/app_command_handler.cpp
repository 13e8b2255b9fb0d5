/*
 * Builds the handler for the program's own update commands. Fetching and downloading check the
 * publisher key, hand their work to a task and return, so their reply comes later; launching runs
 * within the call itself. Results pass through to_reply, which gives values and failures the form
 * the page expects.
 */
#include "lib/app_command_handler.hpp"

#include <filesystem>
#include <memory>
#include <system_error>

#include "ipc/app_handle.hpp"
#include "ipc/call_arguments.hpp"
#include "update/installer_download.hpp"
#include "update/installer_launch.hpp"
#include "update/text_fetch.hpp"

namespace papyra {
namespace {

using Settings = std::shared_ptr<const update::UpdateSettings>;

// A failure becomes the error reply; success without a value becomes null, since the page still
// needs an answer.
template <class T>
ipc::InvokeReply to_reply(Result<T> result) {
    if (!result) return ipc::reply_error(result.error());
    if constexpr (std::is_void_v<T>) {
        return nlohmann::json(nullptr);
    } else {
        return nlohmann::json(std::move(result).value());
    }
}

// The two network commands read their arguments inside their task, as the
// download's reply and events all come from there. A build that cannot
// verify an installer answers both at once: the interface then offers no
// update, and nothing is fetched that could never be started.
void fetch_text_url(const Settings& settings, ipc::InvokeRequest& request, ipc::Responder& respond,
                    ipc::AppHandle& app) {
    if (!settings->publisher_key) return respond(ipc::reply_error(update::kNoPublisherKey));
    // request and respond are references that the task may outlive, so it takes over the arguments
    // and the responder and holds its own share of the settings.
    app.run_task([settings, args = std::move(request.args), respond = std::move(respond)](std::stop_token stop) {
        // The pointer leads into args, which the task owns, so it stays valid until the task ends.
        const auto* url = ipc::string_argument(args, "url");
        if (url == nullptr) return respond(ipc::reply_error(ipc::invalid_argument("url", "a string")));
        auto text = update::fetch_text(settings->fetch_address(*url), stop);
        if (!stop.stop_requested()) respond(to_reply(std::move(text)));
    });
}

void download_update_installer(const Settings& settings, ipc::InvokeRequest& request, ipc::Responder& respond,
                               ipc::AppHandle& app) {
    if (!settings->publisher_key) return respond(ipc::reply_error(update::kNoPublisherKey));
    // app is held by reference: PooledAppHandle joins its pool before its other members go, so
    // emit still has its target while a task runs.
    app.run_task([&app, args = std::move(request.args), respond = std::move(respond)](std::stop_token stop) {
        const auto* url = ipc::string_argument(args, "url");
        if (url == nullptr) return respond(ipc::reply_error(ipc::invalid_argument("url", "a string")));
        const auto* version = ipc::string_argument(args, "version");
        if (version == nullptr) return respond(ipc::reply_error(ipc::invalid_argument("version", "a string")));
        std::error_code error;
        // With an error_code, a missing temporary folder is answered below instead of thrown out
        // of the task.
        const auto temporary_folder = std::filesystem::temp_directory_path(error);
        if (error) return respond(ipc::reply_error("无法创建临时目录"));
        // A lost event is not worth stopping the download for.
        const update::EmitProgress emit = [&app](const nlohmann::json& payload) {
            (void)app.emit(update::kDownloadProgressEvent, payload);
        };
        auto path = update::download_installer(*url, *version, temporary_folder, emit, stop);
        if (!stop.stop_requested()) respond(to_reply(std::move(path)));
    });
}

void launch_update_installer(const Settings& settings, ipc::InvokeRequest& request, ipc::Responder& respond,
                             ipc::AppHandle& app) {
    const auto* path = ipc::string_argument(request.args, "path");
    if (path == nullptr) return respond(ipc::reply_error(ipc::invalid_argument("path", "a string")));
    auto launched = update::launch_installer(*path, settings->publisher_key);
    // The exit is arranged only after a successful launch; otherwise the program keeps running and
    // the page gets the error. The test has to precede the next line, which moves the result away.
    if (launched) update::exit_after_launch(app.exit_requester());
    respond(to_reply(std::move(launched)));
}

}  // namespace

ipc::CommandHandler make_app_command_handler(update::UpdateSettings settings) {
    auto shared = std::make_shared<const update::UpdateSettings>(std::move(settings));
    return [shared](ipc::InvokeRequest& request, ipc::Responder& respond, ipc::AppHandle& app) {
        const auto& command = request.command;
        if (command == "fetch_text_url") {
            fetch_text_url(shared, request, respond, app);
        } else if (command == "download_update_installer") {
            download_update_installer(shared, request, respond, app);
        } else if (command == "launch_update_installer") {
            launch_update_installer(shared, request, respond, app);
        } else {
            return false;
        }
        // True also when the answer was an error: the call was taken, and the router must not
        // answer it again.
        return true;
    };
}

}  // namespace papyra
