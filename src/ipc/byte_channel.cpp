#include "ipc/byte_channel.hpp"

#include <utility>

namespace papyra::ipc {

std::string ByteChannel::park(Bytes bytes, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    drop_expired_locked(now);
    auto id = std::to_string(next_id_++);
    parked_.emplace(id, Parked{std::move(bytes), now + kLifetime});
    return id;
}

std::optional<Bytes> ByteChannel::take(const std::string& id, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    drop_expired_locked(now);
    auto found = parked_.find(id);
    if (found == parked_.end()) return std::nullopt;
    auto bytes = std::move(found->second.bytes);
    parked_.erase(found);
    return bytes;
}

void ByteChannel::drop_expired(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    drop_expired_locked(now);
}

void ByteChannel::clear() {
    std::lock_guard lock(mutex_);
    parked_.clear();
}

void ByteChannel::drop_expired_locked(Clock::time_point now) {
    std::erase_if(parked_, [now](const auto& entry) { return entry.second.expires <= now; });
}

}  // namespace papyra::ipc
