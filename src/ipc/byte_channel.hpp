// Bytes a command answered with, parked until the page fetches them over the
// IPC scheme. Script messages carry JSON well but bytes badly, so a byte
// reply travels as a channel id and the page collects the body in one fetch.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "ipc/invoke.hpp"

namespace papyra::ipc {

class ByteChannel {
public:
    std::string park(Bytes bytes);
    // Each parked body can be taken once.
    std::optional<Bytes> take(const std::string& id);

private:
    std::mutex mutex_;
    std::uint64_t next_id_ = 1;
    std::map<std::string, Bytes> parked_;
};

}  // namespace papyra::ipc
