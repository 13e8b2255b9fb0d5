// Files handed to the page from outside (a drop, a paste): a JSON list of
// names, MIME types and sizes that the bridge turns into File objects. A file
// on the disk is offered by an id of the handed-file registry, and the page
// has the host copy it; a file made in memory travels as the byte replies
// do, its body parked in the byte channel.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "ipc/byte_channel.hpp"
#include "services/fs/handed_files.hpp"
#include "services/stored_files/handed_file_registry.hpp"

namespace papyra::shell {

nlohmann::json park_handed_files(ipc::ByteChannel& channel, services::stored_files::HandedFileRegistry& registry,
                                 std::vector<services::fs::HandedFile> files);

}  // namespace papyra::shell
