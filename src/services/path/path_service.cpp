/*
 * Answers path commands with JSON values, working on text and on the table of base directories.
 * "resolve_directory" goes to its own method, since it alone needs the folders stored by setup();
 * other commands go to text_operation, which checks the arguments and calls the matching path
 * function. Both return a Result, which handle() turns into a single reply.
 */
#include "services/path/path_service.hpp"

#include <string>
#include <utility>
#include <vector>

#include "ipc/call_arguments.hpp"
#include "services/optional_arguments.hpp"
#include "services/path/path_text.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

Result<std::string> path_argument(const json& args) {
    const auto* text = ipc::string_argument(args, "path");
    if (text == nullptr) return make_error(ipc::invalid_argument("path", "a path"));
    return *text;
}

// One entry that is not a string refuses the whole list, while an empty list passes and is left to
// join or resolve.
Result<std::vector<std::string>> paths_argument(const json& args) {
    const auto found = args.find("paths");
    auto invalid = [] { return make_error(ipc::invalid_argument("paths", "a list of paths")); };
    if (found == args.end() || !found->is_array()) return invalid();
    std::vector<std::string> paths;
    for (const auto& segment : *found) {
        if (!segment.is_string()) return invalid();
        paths.push_back(segment.get<std::string>());
    }
    return paths;
}

// Lets path functions that can fail share one return type: the error passes through unchanged and
// the value is wrapped as JSON.
template <class T>
Result<json> as_json(Result<T> result) {
    if (!result) return make_error(result.error());
    return json(std::move(result).value());
}

// Used to name a folder in an error message; a directory absent from the table gives an empty
// name.
std::string_view variable_name(platform::BaseDirectory directory) {
    for (const auto& variable : platform::kPathVariables) {
        if (variable.directory == directory) return variable.name;
    }
    return {};
}

Result<json> text_operation(const std::string& command, const json& args) {
    // These two take a list under "paths", so they are handled before the single "path" that the
    // remaining commands need.
    if (command == "join" || command == "resolve") {
        auto paths = paths_argument(args);
        if (!paths) return make_error(paths.error());
        if (command == "join") return json(path::join(*paths));
        return as_json(path::resolve(*paths));
    }
    // This runs before the command name is known to be valid, so an unknown command without a path
    // reports the missing path first.
    auto path = path_argument(args);
    if (!path) return make_error(path.error());
    if (command == "normalize") return json(path::normalize(*path));
    if (command == "is_absolute") return json(path::is_absolute(*path));
    if (command == "dirname") return as_json(path::dirname(*path));
    if (command == "extname") return as_json(path::extname(*path));
    if (command == "basename") {
        auto extension = optional_string(args, "ext", "an extension");
        if (!extension) return make_error(extension.error());
        return as_json(path::basename(*path, *extension));
    }
    return make_error("path command " + command + " not supported");
}

}  // namespace

Result<void> PathService::setup(const ipc::ServiceEnvironment& environment) {
    // The directories are copied into the service, so it does not depend on how long the
    // environment lives.
    directories_ = environment.directories;
    return {};
}

void PathService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    auto answer = request.command == "resolve_directory" ? resolve_directory(request.args)
                                                         : text_operation(request.command, request.args);
    respond(answer ? ipc::InvokeReply(std::move(*answer)) : ipc::reply_error(answer.error()));
}

Result<json> PathService::resolve_directory(const json& args) const {
    const auto code = ipc::unsigned_argument(args, "directory");
    if (!code) return make_error(ipc::invalid_argument("directory", "a directory code"));
    const auto directory =
        *code <= platform::kPathVariables.size() ? platform::base_directory_from_code(static_cast<int>(*code))
                                                 : std::nullopt;
    if (!directory) return make_error("unknown directory code: " + std::to_string(*code));

    // Before setup() there are no directories, which reads as a folder that is not available
    // rather than dereferencing an empty optional.
    const auto folder = directories_ ? directories_->resolve(*directory) : std::nullopt;
    if (!folder) return make_error("the folder " + std::string(variable_name(*directory)) + " is not available");

    auto below = optional_string(args, "path", "a path");
    if (!below) return make_error(below.error());
    // The folder comes first and the optional "path" second; without one, join still runs on the
    // folder alone, so both cases return text from the same function.
    std::vector<std::string> segments{folder->string()};
    if (*below) segments.push_back(std::move(**below));
    return json(path::join(segments));
}

}  // namespace papyra::services
