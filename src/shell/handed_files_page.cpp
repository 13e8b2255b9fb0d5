#include "shell/handed_files_page.hpp"

#include <utility>

namespace papyra::shell {

nlohmann::json park_handed_files(ipc::ByteChannel& channel, std::vector<services::fs::HandedFile> files) {
    auto list = nlohmann::json::array();
    for (auto& file : files) {
        list.push_back({{"name", std::move(file.name)},
                        {"type", std::move(file.mime_type)},
                        {"channel", channel.park(std::move(file.bytes))}});
    }
    return list;
}

}  // namespace papyra::shell
