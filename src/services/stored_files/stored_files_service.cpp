/*
 * Stores page files on four worker threads. handle() only queues a request; on the worker, run()
 * picks the command, target_of() settles the destination, and the file is written from the request
 * body or copied from a handed file. Either way answer() makes the reply from the outcome. setup()
 * must come before the first request, since it supplies the directories that destinations are
 * resolved against.
 */
#include "services/stored_files/stored_files_service.hpp"

#include <optional>
#include <string>
#include <utility>

#include "core/percent_decoding.hpp"
#include "ipc/call_arguments.hpp"
#include "ipc/memory_guard.hpp"
#include "services/fs/file_writing.hpp"
#include "services/stored_files/page_file_target.hpp"

namespace papyra::services {
namespace {

// Header values travel URI-encoded, as a page id may hold any character.
std::optional<std::string> header(const ipc::InvokeRequest& request, const std::string& name) {
    const auto found = request.headers.find(name);
    if (found == request.headers.end()) return std::nullopt;
    // A missing header and one that cannot be decoded both end as no value, so target_of() reports
    // either as a required field.
    return percent_decode(found->second);
}

Result<std::filesystem::path> target_of(const platform::BaseDirectories& directories, const std::string* folder,
                                        const std::string* page, const std::string* name) {
    if (folder == nullptr || page == nullptr || name == nullptr)
        return make_error("the folder, page and name are required");
    const auto app_data = directories.resolve(platform::BaseDirectory::AppData);
    if (!app_data) return make_error("the application data folder is unknown");
    return stored_files::page_file_target(*app_data, *folder, *page, *name);
}

// The target must hold a path, as it is read without a check once storing succeeded; both callers
// return early on a failed target.
ipc::InvokeReply answer(const Result<std::filesystem::path>& target, const Result<void>& stored) {
    if (!stored) return ipc::reply_error(stored.error());
    return nlohmann::json(target->string());
}

ipc::InvokeReply store(const platform::BaseDirectories& directories, ipc::InvokeRequest& request) {
    const auto folder = header(request, "folder");
    const auto page = header(request, "page");
    const auto name = header(request, "name");
    // The pointers refer to the local optionals above, which outlive the call; null stands for a
    // missing value.
    const auto target =
        target_of(directories, folder ? &*folder : nullptr, page ? &*page : nullptr, name ? &*name : nullptr);
    if (!target) return ipc::reply_error(target.error());
    return answer(target, fs::write_whole_file(ipc::CheckedPath{*target, *target}, request.body, {}));
}

ipc::InvokeReply store_handed(const platform::BaseDirectories& directories,
                              stored_files::HandedFileRegistry* handed_files, const ipc::InvokeRequest& request) {
    const auto* id = ipc::string_argument(request.args, "handed");
    // The id is looked up when the job runs, not when it is queued, so it can expire while
    // waiting. No id, no registry, an unknown id and an expired one all get the same answer.
    const auto source = id != nullptr && handed_files != nullptr ? handed_files->find(*id) : std::nullopt;
    if (!source) return ipc::reply_error("the handed file is no longer available");
    const auto target =
        target_of(directories, ipc::string_argument(request.args, "folder"), ipc::string_argument(request.args, "page"),
                  ipc::string_argument(request.args, "name"));
    if (!target) return ipc::reply_error(target.error());
    return answer(target,
                  fs::copy_regular_file(ipc::CheckedPath{*source, *source}, ipc::CheckedPath{*target, *target}));
}

}  // namespace

Result<void> StoredFilesService::setup(const ipc::ServiceEnvironment& environment) {
    directories_ = environment.directories;
    return {};
}

void StoredFilesService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    // Requests take the workers in turn, 0, 1, 2, 3, then 0 again, so two sent one after the other
    // may finish in either order. The counter is atomic, so concurrent callers each draw their own
    // number.
    workers_[next_worker_++ % workers_.size()].post(
        [this, request = std::move(request), respond = std::move(respond)]() mutable {
            respond(ipc::answer_within_memory([&] { return run(request); }));
        });
}

// Runs on several workers at once, so it must only read the members; the registry does its own
// locking.
ipc::InvokeReply StoredFilesService::run(ipc::InvokeRequest& request) const {
    if (request.command == "store") return store(directories_, request);
    if (request.command == "store_handed") return store_handed(directories_, handed_files_, request);
    return ipc::reply_error("plugin:stored-files|" + request.command + " is not supported");
}

}  // namespace papyra::services
