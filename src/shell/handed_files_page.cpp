/*
 * Consumes a list of files and builds one JSON entry for each, in the same order, registering
 * sources and parking bytes as it goes.
 */
#include "shell/handed_files_page.hpp"

#include <utility>

namespace papyra::shell {

nlohmann::json park_handed_files(ipc::ByteChannel& channel, services::stored_files::HandedFileRegistry& registry,
                                 std::vector<services::fs::HandedFile> files) {
    auto list = nlohmann::json::array();
    for (auto& file : files) {
        nlohmann::json entry{{"name", std::move(file.name)}, {"type", std::move(file.mime_type)}};
        // The keys tell the kinds apart: a file with a source gets "size" and "handed", one held
        // in memory only "channel".
        if (file.source) {
            entry["size"] = file.size;
            entry["handed"] = registry.offer(std::move(*file.source));
        } else {
            entry["channel"] = channel.park(std::move(file.bytes));
        }
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace papyra::shell
