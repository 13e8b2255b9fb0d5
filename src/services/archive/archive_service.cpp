/*
 * Answers the archive commands on a worker thread: run() builds a scope from the request's grants,
 * and the command functions parse their JSON arguments, check paths against that scope and turn
 * errors into error replies. A restore spans several calls that share a staging folder on disk
 * rather than state in memory. stage_entries extracts into it, record_moves notes where the files
 * are to go, and finish_staging moves them there; the caller passes the folder's path back in each
 * time. recorded_staging lists folders whose moves were recorded, so that an interrupted restore
 * can be completed.
 */
#include "services/archive/archive_service.hpp"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "context/app_context.hpp"
#include "ipc/call_arguments.hpp"
#include "ipc/memory_guard.hpp"
#include "permissions/call_scope.hpp"
#include "services/archive/backup_reader.hpp"
#include "services/archive/backup_writer.hpp"
#include "services/archive/restore_staging.hpp"
#include "services/fs/file_error.hpp"
#include "services/fs/regular_file.hpp"

namespace papyra::services {
namespace {

using ipc::InvokeReply;
using nlohmann::json;
namespace archive = services::archive;

Result<ipc::CheckedPath> checked_path(const ipc::CallScope& scope, const json& args, const char* key) {
    const auto* text = ipc::string_argument(args, key);
    if (text == nullptr) return make_error(ipc::invalid_argument(key, "a path"));
    return ipc::check_fs_path(scope, *text);
}

// A missing key, a value of another type or one non-string item rejects the whole list; an empty
// array is accepted and gives an empty vector.
Result<std::vector<std::string>> text_list(const json& args, const char* key) {
    const auto found = args.find(key);
    const auto wrong = [key] { return make_error(ipc::invalid_argument(key, "a list of texts")); };
    if (found == args.end() || !found->is_array()) return wrong();
    std::vector<std::string> texts;
    for (const auto& item : *found) {
        if (!item.is_string()) return wrong();
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// Each item must be an array of exactly two strings, as in [["/a/1.png", "files/1.png"]]; a third
// element fails the call rather than being ignored.
Result<std::vector<std::pair<std::string, std::string>>> text_pairs(const json& args, const char* key) {
    const auto found = args.find(key);
    const auto wrong = [key] { return make_error(ipc::invalid_argument(key, "a list of pairs of texts")); };
    if (found == args.end() || !found->is_array()) return wrong();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& item : *found) {
        if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) return wrong();
        pairs.emplace_back(item[0].get<std::string>(), item[1].get<std::string>());
    }
    return pairs;
}

// Gives one boolean per path, in the order asked. A path the scope refuses counts as false instead
// of failing the call, so the other answers still arrive.
InvokeReply readable_files(const ipc::CallScope& scope, const json& args) {
    const auto paths = text_list(args, "paths");
    if (!paths) return ipc::reply_error(paths.error());
    json answers = json::array();
    for (const auto& text : *paths) {
        const auto path = ipc::check_fs_path(scope, text);
        answers.push_back(path && fs::open_regular_file(*path).ok());
    }
    return answers;
}

InvokeReply write_backup(const ipc::CallScope& scope, const json& args) {
    const auto target = checked_path(scope, args, "path");
    if (!target) return ipc::reply_error(target.error());
    const auto* manifest = ipc::string_argument(args, "manifest");
    if (manifest == nullptr) return ipc::reply_error(ipc::invalid_argument("manifest", "a string"));
    const auto pairs = text_pairs(args, "files");
    if (!pairs) return ipc::reply_error(pairs.error());
    // Every source passes the scope check before the archive is begun, so a single refused path
    // fails the call with the target untouched.
    std::vector<archive::BackupFile> files;
    for (const auto& [source, name] : *pairs) {
        const auto path = ipc::check_fs_path(scope, source);
        if (!path) return ipc::reply_error(path.error());
        files.push_back({path->target, name});
    }
    const auto size = archive::write_backup_archive(target->target, *manifest, files);
    if (!size) return ipc::reply_error(size.error());
    return json(*size);
}

InvokeReply read_manifest(const ipc::CallScope& scope, const json& args) {
    const auto path = checked_path(scope, args, "path");
    if (!path) return ipc::reply_error(path.error());
    const auto reader = archive::BackupReader::open(path->target);
    if (!reader) return ipc::reply_error(reader.error());
    const auto manifest = reader->manifest();
    if (!manifest) return ipc::reply_error(manifest.error());
    // The outer result tells whether reading worked, the inner optional whether the archive has a
    // manifest; a missing one is a null answer, not an error.
    return *manifest ? json(**manifest) : json(nullptr);
}

// write() may accept only part of the span: if it takes 60 of 100 bytes, the next round sends the
// last 40.
Result<void> write_all(int fd, std::span<const char> bytes, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return fs::file_errno("cannot write", file);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

// What the file system holding `folder` has room for.
Result<std::uint64_t> free_space(const std::filesystem::path& folder) {
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) != 0) return fs::file_errno("cannot write", folder);
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 bytes give 4096000. Widening first keeps the product in 64 bits.
    return std::uint64_t{space.f_bavail} * space.f_frsize;
}

// Entries are capped by the room left on the disk, not by memory: nothing of
// them is held, and a bomb fails as soon as it claims or fills more room.
Result<json> stage_names(const archive::BackupReader& reader, archive::StagingFolder& folder,
                         const std::vector<std::string>& names) {
    // Room is measured once and then reduced by what each entry wrote, so the entries share one
    // budget: with 10 MB free, a 3 MB entry leaves 7 MB as the cap for the next.
    auto room = free_space(folder.path());
    if (!room) return make_error(room.error());
    json files = json::object();
    for (const auto& name : names) {
        // A repeated name is extracted once. The test compares names as they were asked for, so
        // "a/b" and "a\b" count as two, though find() resolves both to the same entry.
        if (files.contains(name)) continue;
        const auto index = reader.find(name);
        // Names the archive lacks are left out of the answer, so the caller has to compare the
        // returned keys with what it asked for.
        if (!index) continue;
        auto staged = folder.new_file();
        if (!staged) return make_error(staged.error());
        auto& [file, fd] = *staged;
        std::uint64_t written = 0;
        auto extracted = reader.extract(*index, name, {*room, "剩余磁盘空间"}, [&](std::span<const char> piece) {
            written += piece.size();
            return write_all(fd.get(), piece, file);
        });
        if (!extracted) return make_error(extracted.error());
        // Some file systems report a failed write only at close, so its result decides whether the
        // file counts as staged.
        if (fd.close() != 0) return fs::file_errno("cannot write", file);
        *room -= std::min(*room, written);
        files[name] = file.string();
    }
    // The pages will point at these files once they are moved: they reach
    // the disk before the pages are replaced.
    if (!names.empty()) {
        // One syncfs() flushes all the staged files and their directory entries together; it takes
        // any descriptor on that file system, here the folder's own.
        UniqueFd handle(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!handle.valid() || ::syncfs(handle.get()) != 0) return fs::file_errno("cannot write", folder.path());
    }
    return files;
}

InvokeReply stage_entries(const ipc::CallScope& scope, const std::filesystem::path& app_data, const json& args) {
    const auto path = checked_path(scope, args, "path");
    if (!path) return ipc::reply_error(path.error());
    const auto names = text_list(args, "names");
    if (!names) return ipc::reply_error(names.error());
    const auto reader = archive::BackupReader::open(path->target);
    if (!reader) return ipc::reply_error(reader.error());
    // The folder is created only after the arguments and the archive have been accepted, so
    // earlier errors leave nothing to remove. Success keeps the folder, because the later calls
    // work on it.
    auto folder = archive::StagingFolder::create(app_data);
    if (!folder) return ipc::reply_error(folder.error());
    auto files = stage_names(*reader, *folder, *names);
    if (!files) {
        (void)folder->remove();
        return ipc::reply_error(files.error());
    }
    return json{{"folder", folder->path().string()}, {"files", std::move(files).value()}};
}

struct StagingMoves {
    archive::StagingFolder folder;
    std::vector<archive::StagedMove> moves;
};

// {folder, moves: [[staged file, destination], …]}, each destination checked.
Result<StagingMoves> staging_moves(const ipc::CallScope& scope, const std::filesystem::path& app_data,
                                   const json& args) {
    const auto* text = ipc::string_argument(args, "folder");
    if (text == nullptr) return make_error(ipc::invalid_argument("folder", "a path"));
    auto folder = archive::StagingFolder::existing(app_data, *text);
    if (!folder) return make_error(folder.error());
    const auto pairs = text_pairs(args, "moves");
    if (!pairs) return make_error(pairs.error());
    std::vector<archive::StagedMove> moves;
    // All destinations are checked before the set is returned, so one refused destination keeps
    // every move from being recorded or carried out.
    for (const auto& [from, to] : *pairs) {
        const auto destination = ipc::check_fs_path(scope, to);
        if (!destination) return make_error(destination.error());
        moves.push_back({from, destination->target});
    }
    return StagingMoves{std::move(folder).value(), std::move(moves)};
}

InvokeReply record_moves(const ipc::CallScope& scope, const std::filesystem::path& app_data, const json& args) {
    const auto staging = staging_moves(scope, app_data, args);
    if (!staging) return ipc::reply_error(staging.error());
    const auto recorded = archive::record_moves(staging->folder, staging->moves);
    if (!recorded) return ipc::reply_error(recorded.error());
    return json(nullptr);
}

InvokeReply recorded_staging(const std::filesystem::path& app_data) {
    json answer = json::array();
    for (const auto& [folder, moves] : archive::recorded_staging(app_data)) {
        json pairs = json::array();
        for (const auto& move : moves) pairs.push_back({move.from.string(), move.to.string()});
        answer.push_back({{"folder", folder.string()}, {"moves", std::move(pairs)}});
    }
    return answer;
}

InvokeReply finish_staging(const ipc::CallScope& scope, const std::filesystem::path& app_data, const json& args) {
    const auto staging = staging_moves(scope, app_data, args);
    if (!staging) return ipc::reply_error(staging.error());
    const auto moved = archive::move_staged_files(staging->folder, staging->moves);
    if (!moved) return ipc::reply_error(moved.error());
    return json(nullptr);
}

}  // namespace

Result<void> ArchiveService::setup(const ipc::ServiceEnvironment& environment) {
    // Only the address is kept, so the context must outlive this service, and setup must come
    // before the first request because run() dereferences it.
    permissions_ = &environment.context.permissions;
    directories_ = environment.directories;
    if (const auto app_data = directories_.resolve(platform::BaseDirectory::AppData))
        archive::remove_stale_staging(*app_data);
    return {};
}

void ArchiveService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    // The request and the responder move into the job, since handle() may return before the job
    // runs; the answer is sent from the worker thread.
    worker_.post([this, request = std::move(request), respond = std::move(respond)]() mutable {
        respond(ipc::answer_within_memory([&] { return run(request); }));
    });
}

InvokeReply ArchiveService::run(const ipc::InvokeRequest& request) const {
    const ipc::CallScope scope(*permissions_, "fs", request.grants, directories_);
    const auto& command = request.command;
    const auto& args = request.args;
    if (command == "readable_files") return readable_files(scope, args);
    if (command == "write_backup") return write_backup(scope, args);
    if (command == "read_manifest") return read_manifest(scope, args);
    // The commands above need no staging folder and work without application data; everything
    // below, unknown commands included, is refused when that folder cannot be resolved.
    const auto app_data = directories_.resolve(platform::BaseDirectory::AppData);
    if (!app_data) return ipc::reply_error("no application data folder");
    if (command == "stage_entries") return stage_entries(scope, *app_data, args);
    if (command == "record_moves") return record_moves(scope, *app_data, args);
    if (command == "recorded_staging") return recorded_staging(*app_data);
    if (command == "finish_staging") return finish_staging(scope, *app_data, args);
    return ipc::reply_error("plugin:archive|" + command + " is not supported");
}

}  // namespace papyra::services
