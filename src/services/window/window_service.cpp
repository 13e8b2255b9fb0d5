/*
 * Answers the page's window calls: a request is parsed, its label compared with that of the
 * configured window, and the command passed to the WindowControl, whose answer goes back as JSON.
 * setup() has to succeed before handle() is of use, since it stores the label that requests are
 * matched against.
 */
#include "services/window/window_service.hpp"

#include <utility>

#include "context/app_context.hpp"
#include "ipc/call_arguments.hpp"
#include "services/optional_arguments.hpp"
#include "services/window/window_commands.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

// Visitor over WindowAnswer; a new alternative there needs an overload here. The lists of name and
// value pairs become JSON objects, so a PhysicalSize of 800 by 600 is sent as {"width": 800,
// "height": 600}.
struct AnswerJson {
    json operator()(std::monostate) const { return nullptr; }
    json operator()(bool value) const { return value; }
    json operator()(double value) const { return value; }
    json operator()(const std::string& value) const { return value; }
    json operator()(PhysicalSize size) const { return {{"width", size.width}, {"height", size.height}}; }
    json operator()(PhysicalPosition position) const { return {{"x", position.x}, {"y", position.y}}; }
    json operator()(WindowTheme theme) const { return theme == WindowTheme::Dark ? "dark" : "light"; }
};

}  // namespace

WindowService::WindowService(std::unique_ptr<WindowControl> control) : control_(std::move(control)) {}

Result<void> WindowService::setup(const ipc::ServiceEnvironment& environment) {
    const auto& windows = environment.context.settings.windows;
    if (windows.empty()) return make_error("the window service needs a configured window");
    label_ = windows.front().label;
    return {};
}

void WindowService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    auto command = parse_window_command(request.command, request.args);
    if (!command) return respond(ipc::reply_error("window command " + request.command + " not supported"));
    const auto* label = ipc::string_argument(request.args, "label");
    if (label == nullptr) return respond(ipc::reply_error(ipc::invalid_argument("label", "a window label")));
    if (*label != label_) return respond(ipc::reply_error("window not found: " + *label));
    // The argument error is held back until the label has been checked, so a bad value sent to an
    // unknown window is reported as "window not found".
    if (!*command) return respond(ipc::reply_error(command->error()));

    // The answer may come after handle() has returned, so the callback owns the responder and
    // captures nothing of the service.
    control_->perform(std::move(**command), [respond = std::move(respond)](Result<WindowAnswer> answer) {
        if (!answer) return respond(ipc::reply_error(answer.error()));
        respond(std::visit(AnswerJson{}, *answer));
    });
}

}  // namespace papyra::services
