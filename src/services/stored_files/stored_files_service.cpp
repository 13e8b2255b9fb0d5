#include "services/stored_files/stored_files_service.hpp"

#include <optional>
#include <string>
#include <utility>

#include "core/percent_decoding.hpp"
#include "ipc/memory_guard.hpp"
#include "services/fs/file_writing.hpp"
#include "services/stored_files/page_file_target.hpp"

namespace papyra::services {
namespace {

// Header values travel URI-encoded, as a page id may hold any character.
std::optional<std::string> header(const ipc::InvokeRequest& request, const std::string& name) {
    const auto found = request.headers.find(name);
    if (found == request.headers.end()) return std::nullopt;
    return percent_decode(found->second);
}

ipc::InvokeReply store(const platform::BaseDirectories& directories, ipc::InvokeRequest& request) {
    const auto folder = header(request, "folder");
    const auto page = header(request, "page");
    const auto name = header(request, "name");
    if (!folder || !page || !name) return ipc::reply_error("the folder, page and name headers are required");
    const auto app_data = directories.resolve(platform::BaseDirectory::AppData);
    if (!app_data) return ipc::reply_error("the application data folder is unknown");
    const auto target = stored_files::page_file_target(*app_data, *folder, *page, *name);
    if (!target) return ipc::reply_error(target.error());
    const auto written = fs::write_whole_file(ipc::CheckedPath{*target, *target}, request.body, {});
    if (!written) return ipc::reply_error(written.error());
    return nlohmann::json(target->string());
}

}  // namespace

Result<void> StoredFilesService::setup(const ipc::ServiceEnvironment& environment) {
    directories_ = environment.directories;
    return {};
}

void StoredFilesService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    worker_.post([this, request = std::move(request), respond = std::move(respond)]() mutable {
        respond(ipc::answer_within_memory([&] { return run(request); }));
    });
}

ipc::InvokeReply StoredFilesService::run(ipc::InvokeRequest& request) const {
    if (request.command == "store") return store(directories_, request);
    return ipc::reply_error("plugin:stored-files|" + request.command + " is not supported");
}

}  // namespace papyra::services
