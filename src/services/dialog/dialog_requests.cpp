/*
 * Turns the JSON arguments of a dialog command into a request struct, or into an error for the
 * first argument found not to fit. The two parse functions read one member after another through
 * helpers whose results have two layers: the Result fails on a wrong form, while an empty optional
 * or list inside a good one means the member was not given. No dialog is opened here; the disk is
 * asked only whether a default path is a folder.
 */
#include "services/dialog/dialog_requests.hpp"

#include <system_error>
#include <utility>

#include "ipc/call_arguments.hpp"
#include "services/optional_arguments.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

// An absent kind is Info, but a string other than the three is refused rather than shown as Info.
Result<MessageKind> message_kind(const json& args) {
    auto kind = optional_string(args, "kind", "\"info\", \"warning\" or \"error\"");
    if (!kind) return make_error(kind.error());
    if (!*kind || **kind == "info") return MessageKind::Info;
    if (**kind == "warning") return MessageKind::Warning;
    if (**kind == "error") return MessageKind::Error;
    return make_error(ipc::invalid_argument("kind", "\"info\", \"warning\" or \"error\""));
}

Result<std::optional<ConfirmLabels>> confirm_labels(const json& args) {
    constexpr char kExpected[] = "{\"OkCancelCustom\": [OK label, Cancel label]}";
    const auto* buttons = given_member(args, "buttons");
    if (buttons == nullptr) return std::optional<ConfirmLabels>();
    const auto* labels = given_member(*buttons, "OkCancelCustom");
    // The object must hold this one key with exactly two strings: {"OkCancelCustom": ["Yes",
    // "No"]} gives ok "Yes" and cancel "No", while a third label or a second key fails.
    if (buttons->size() != 1 || labels == nullptr || !labels->is_array() || labels->size() != 2 ||
        !(*labels)[0].is_string() || !(*labels)[1].is_string())
        return make_error(ipc::invalid_argument("buttons", kExpected));
    return std::optional<ConfirmLabels>(
        ConfirmLabels{(*labels)[0].get<std::string>(), (*labels)[1].get<std::string>()});
}

// One malformed entry fails the whole list. An empty extensions list is accepted as it stands.
Result<std::vector<FileFilter>> file_filters(const json& options) {
    constexpr char kExpected[] = "a list of {name, extensions}";
    std::vector<FileFilter> filters;
    const auto* given = given_member(options, "filters");
    if (given == nullptr) return filters;
    if (!given->is_array()) return make_error(ipc::invalid_argument("filters", kExpected));
    for (const auto& entry : *given) {
        const auto* name = ipc::string_argument(entry, "name");
        const auto* extensions = given_member(entry, "extensions");
        if (name == nullptr || extensions == nullptr || !extensions->is_array())
            return make_error(ipc::invalid_argument("filters", kExpected));
        FileFilter filter{*name, {}};
        for (const auto& extension : *extensions) {
            if (!extension.is_string()) return make_error(ipc::invalid_argument("filters", kExpected));
            filter.extensions.push_back(extension.get<std::string>());
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// An existing folder is where the dialog starts; any other absolute path
// names a file in its parent folder; a relative one is only a file name.
void apply_default_path(const std::string& text, FileRequest& request) {
    if (text.empty()) return;
    const std::filesystem::path path(text);
    std::error_code failure;
    // With an error code, is_directory answers false for a path that cannot be looked up, so a
    // missing folder is read as a file: "/data/new" gives the folder "/data" and the name "new".
    if (path.is_absolute() && std::filesystem::is_directory(path, failure)) {
        request.folder = path;
        return;
    }
    if (path.is_absolute()) request.folder = path.parent_path();
    // A path ending in "/" has an empty filename and sets no name. Of a relative "notes/a.md" only
    // "a.md" is kept.
    if (const auto name = path.filename().string(); !name.empty()) request.file_name = name;
}

}  // namespace

Result<MessageRequest> parse_message_request(const json& args) {
    const auto* message = ipc::string_argument(args, "message");
    if (message == nullptr) return make_error(ipc::invalid_argument("message", "the message text"));
    auto title = optional_string(args, "title", "a title text");
    if (!title) return make_error(title.error());
    auto kind = message_kind(args);
    if (!kind) return make_error(kind.error());
    auto confirm = confirm_labels(args);
    if (!confirm) return make_error(confirm.error());
    return MessageRequest{*message, title->value_or(""), *kind, std::move(confirm).value()};
}

Result<FileRequest> parse_file_request(const json& args, FileDialogMode mode) {
    const auto* options = given_member(args, "options");
    // Lets the reads below run unchanged when no options are given; it must live as long as
    // `options` may point to it.
    const json empty = json::object();
    if (options == nullptr) options = &empty;
    if (!options->is_object()) return make_error(ipc::invalid_argument("options", "an object"));

    FileRequest request;
    request.mode = mode;
    auto title = optional_string(*options, "title", "a title text");
    if (!title) return make_error(title.error());
    request.title = title->value_or("");
    auto filters = file_filters(*options);
    if (!filters) return make_error(filters.error());
    request.filters = std::move(filters).value();
    auto default_path = optional_string(*options, "defaultPath", "a path");
    if (!default_path) return make_error(default_path.error());
    if (*default_path) apply_default_path(**default_path, request);
    // Save stops here, so `multiple` and `directory` keep their false defaults and are not even
    // checked in its options; the reply to a save is therefore never a list.
    if (mode == FileDialogMode::Save) return request;

    auto multiple = optional_bool(*options, "multiple", false);
    if (!multiple) return make_error(multiple.error());
    auto directory = optional_bool(*options, "directory", false);
    if (!directory) return make_error(directory.error());
    request.multiple = *multiple;
    request.directory = *directory;
    return request;
}

}  // namespace papyra::services
