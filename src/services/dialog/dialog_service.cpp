/*
 * Connects the dialog commands to NativeDialogs: handle picks a helper by command name, the helper
 * parses the arguments and starts the dialog, and the completion callback turns the answer into
 * JSON. The responder moves along this path and is used at once for an unknown command or a bad
 * argument, otherwise in the callback. The callbacks own what they capture, so they need neither
 * the request nor the service when the answer comes.
 */
#include "services/dialog/dialog_service.hpp"

#include <string>
#include <utility>

#include "services/dialog/dialog_requests.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

// The label of a message's single button.
constexpr char kOkLabel[] = "Ok";

void show_message(NativeDialogs& dialogs, const json& args, ipc::Responder respond) {
    auto request = parse_message_request(args);
    if (!request) return respond(ipc::reply_error(request.error()));
    // Copied first, because the request is moved into the call below and the callback needs the
    // labels later.
    auto labels = request->confirm;
    dialogs.show_message(std::move(request).value(),
                         [labels = std::move(labels), respond = std::move(respond)](Result<MessageChoice> choice) {
                             if (!choice) return respond(ipc::reply_error(choice.error()));
                             if (!labels) return respond(json(kOkLabel));
                             respond(json(*choice == MessageChoice::Ok ? labels->ok : labels->cancel));
                         });
}

// No paths give null even when several were allowed. With `multiple` a single path is still a
// list: "/a" is answered as ["/a"].
json files_reply(const std::vector<std::filesystem::path>& paths, bool multiple) {
    if (paths.empty()) return nullptr;
    if (!multiple) return paths.front().string();
    auto list = json::array();
    for (const auto& path : paths) list.push_back(path.string());
    return list;
}

void choose_files(NativeDialogs& dialogs, const json& args, FileDialogMode mode, ipc::Responder respond) {
    auto request = parse_file_request(args, mode);
    if (!request) return respond(ipc::reply_error(request.error()));
    const bool multiple = request->multiple;
    dialogs.choose_files(std::move(request).value(),
                         [multiple, respond = std::move(respond)](Result<std::vector<std::filesystem::path>> paths) {
                             if (!paths) return respond(ipc::reply_error(paths.error()));
                             respond(files_reply(*paths, multiple));
                         });
}

}  // namespace

DialogService::DialogService(std::unique_ptr<NativeDialogs> dialogs) : dialogs_(std::move(dialogs)) {}

void DialogService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    const auto& command = request.command;
    if (command == "message") return show_message(*dialogs_, request.args, std::move(respond));
    if (command == "open") return choose_files(*dialogs_, request.args, FileDialogMode::Open, std::move(respond));
    if (command == "save") return choose_files(*dialogs_, request.args, FileDialogMode::Save, std::move(respond));
    // `respond` is still usable here, since each branch that moves it returns.
    respond(ipc::reply_error("dialog command " + command + " not supported"));
}

}  // namespace papyra::services
