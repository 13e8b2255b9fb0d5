/*
 * Answers the page's file commands by checking the paths against the call's scope and handing the
 * work to the functions of the fs namespace. handle queues each request on the worker, where run
 * builds the scope and picks a helper by command. Each helper returns at its first failure, so a
 * file is touched only after its arguments and paths have passed. setup must come before the first
 * request.
 */
#include "services/fs/fs_service.hpp"

#include <filesystem>
#include <utility>

#include "context/app_context.hpp"
#include "ipc/call_arguments.hpp"
#include "ipc/memory_guard.hpp"
#include "permissions/call_scope.hpp"
#include "services/fs/file_writing.hpp"
#include "services/fs/folder_operations.hpp"
#include "services/fs/regular_file.hpp"
#include "services/fs/utf8_text.hpp"
#include "services/fs/write_request.hpp"
#include "services/optional_arguments.hpp"

namespace papyra::services {
namespace {

using ipc::InvokeReply;
using nlohmann::json;

// Success without a value is answered as JSON null.
InvokeReply reply(const Result<void>& outcome) {
    return outcome ? InvokeReply(json(nullptr)) : ipc::reply_error(outcome.error());
}

// Follow suits commands that act on what a link points to; Keep is for removal, which acts on the
// link itself. The write command does not come through here, since its path comes out of the
// decoded request.
Result<ipc::CheckedPath> checked_path(const ipc::CallScope& scope, const json& args, const char* key,
                                     ipc::FinalLink final_link = ipc::FinalLink::Follow) {
    const auto* text = ipc::string_argument(args, key);
    if (text == nullptr) return make_error(ipc::invalid_argument(key, "a path"));
    return ipc::check_fs_path(scope, *text, final_link);
}

// Options left out mean not recursive, but options that are given and are not an object fail the
// call instead of being taken for the default.
Result<bool> recursive_option(const json& args) {
    const auto* options = given_member(args, "options");
    if (options == nullptr) return false;
    if (!options->is_object()) return make_error(ipc::invalid_argument("options", "an object"));
    return optional_bool(*options, "recursive", false);
}

// Both read commands load the whole file; they differ only in the reply, which is a JSON string
// for text and the raw bytes otherwise.
InvokeReply read_file(const ipc::CallScope& scope, const json& args, bool as_text) {
    const auto path = checked_path(scope, args, "path");
    if (!path) return ipc::reply_error(path.error());
    auto bytes = fs::read_whole_file(*path);
    if (!bytes) return ipc::reply_error(bytes.error());
    if (as_text) return json(fs::text_from_file_bytes(*bytes));
    // Moving the result out spares a second copy of the file's content.
    return std::move(bytes).value();
}

// Takes the whole request rather than its arguments because the decoder works on the request.
// Decoding has to come first, as it yields the path to check.
InvokeReply write_file(const ipc::CallScope& scope, ipc::InvokeRequest& request) {
    auto write = fs::decode_write_request(request);
    if (!write) return ipc::reply_error(write.error());
    const auto path = ipc::check_fs_path(scope, write->path);
    if (!path) return ipc::reply_error(path.error());
    return reply(fs::write_whole_file(*path, write->data, write->options));
}

InvokeReply copy_file(const ipc::CallScope& scope, const json& args) {
    const auto from = checked_path(scope, args, "fromPath");
    if (!from) return ipc::reply_error(from.error());
    // Both paths are checked before the copy starts, so a refused destination leaves the source
    // unopened.
    const auto to = checked_path(scope, args, "toPath");
    if (!to) return ipc::reply_error(to.error());
    return reply(fs::copy_regular_file(*from, *to));
}

InvokeReply remove_or_make_folder(const ipc::CallScope& scope, const json& args, bool remove) {
    // Removing a link takes the link itself, so only its folder's links count.
    const auto path = checked_path(scope, args, "path", remove ? ipc::FinalLink::Keep : ipc::FinalLink::Follow);
    if (!path) return ipc::reply_error(path.error());
    // The path is checked before the options, so a call wrong in both reports the path.
    const auto recursive = recursive_option(args);
    if (!recursive) return ipc::reply_error(recursive.error());
    return reply(remove ? fs::remove_entry(path->path, *recursive) : fs::make_folder(path->path, *recursive));
}

InvokeReply exists(const ipc::CallScope& scope, const json& args) {
    const auto path = checked_path(scope, args, "path");
    if (!path) return ipc::reply_error(path.error());
    // A missing file is a normal answer here, false, while a failure to look becomes an error
    // reply.
    const auto found = fs::entry_exists(path->path);
    if (!found) return ipc::reply_error(found.error());
    return json(*found);
}

InvokeReply describe(const ipc::CallScope& scope, const json& args) {
    const auto path = checked_path(scope, args, "path");
    if (!path) return ipc::reply_error(path.error());
    // Describes the target, the file the scope check reached, rather than the path that led to it.
    auto description = fs::describe_entry(path->target);
    if (!description) return ipc::reply_error(description.error());
    return std::move(description).value();
}

InvokeReply read_dir(const ipc::CallScope& scope, const json& args) {
    const auto path = checked_path(scope, args, "path");
    if (!path) return ipc::reply_error(path.error());
    auto listing = fs::list_folder(path->path);
    if (!listing) return ipc::reply_error(listing.error());
    return std::move(listing).value();
}

}  // namespace

Result<void> FsService::setup(const ipc::ServiceEnvironment& environment) {
    // Only a pointer to the permissions is kept, while the directories are copied. run
    // dereferences the pointer without a test, so it must be set by then.
    permissions_ = &environment.context.permissions;
    directories_ = environment.directories;
    return {};
}

void FsService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    // handle returns before the job has run, so the job has to own the request and the responder.
    // It is mutable because run takes the request by non-const reference.
    worker_.post([this, request = std::move(request), respond = std::move(respond)]() mutable {
        // respond is called on the worker thread, not on the thread that called handle.
        respond(ipc::answer_within_memory([&] { return run(request); }));
    });
}

InvokeReply FsService::run(ipc::InvokeRequest& request) const {
    // The scope is built anew for each request because the grants come with the call.
    const ipc::CallScope scope(*permissions_, "fs", request.grants, directories_);
    const auto& command = request.command;
    const auto& args = request.args;
    if (command == "read_file") return read_file(scope, args, false);
    if (command == "read_text_file") return read_file(scope, args, true);
    // Both write commands share one path; the decoder gets the request with its command and
    // settles the rest.
    if (command == "write_file" || command == "write_text_file") return write_file(scope, request);
    if (command == "copy_file") return copy_file(scope, args);
    if (command == "remove") return remove_or_make_folder(scope, args, true);
    if (command == "mkdir") return remove_or_make_folder(scope, args, false);
    if (command == "exists") return exists(scope, args);
    if (command == "read_dir") return read_dir(scope, args);
    if (command == "stat") return describe(scope, args);
    return ipc::reply_error("plugin:fs|" + command + " is not supported");
}

}  // namespace papyra::services
