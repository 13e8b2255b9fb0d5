#include "ipc/byte_channel.hpp"

namespace papyra::ipc {

std::string ByteChannel::park(Bytes bytes) {
    std::lock_guard lock(mutex_);
    auto id = std::to_string(next_id_++);
    parked_.emplace(id, std::move(bytes));
    return id;
}

std::optional<Bytes> ByteChannel::take(const std::string& id) {
    std::lock_guard lock(mutex_);
    auto found = parked_.find(id);
    if (found == parked_.end()) return std::nullopt;
    auto bytes = std::move(found->second);
    parked_.erase(found);
    return bytes;
}

}  // namespace papyra::ipc
