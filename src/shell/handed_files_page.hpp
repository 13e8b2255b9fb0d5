// Files handed to the page from outside (a drop, a paste) travel as the
// byte replies do: each body parked in the byte channel, and a JSON list of
// names, MIME types and channel ids that the bridge turns into File objects.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "ipc/byte_channel.hpp"
#include "services/fs/handed_files.hpp"

namespace papyra::shell {

nlohmann::json park_handed_files(ipc::ByteChannel& channel, std::vector<services::fs::HandedFile> files);

}  // namespace papyra::shell
