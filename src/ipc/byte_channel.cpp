#include "ipc/byte_channel.hpp"

#include <utility>

namespace papyra::ipc {

std::string ByteChannel::park(Bytes bytes, Clock::time_point now) {
    Dropped dropped;
    std::string id;
    {
        std::lock_guard lock(mutex_);
        dropped = drop_expired_locked(now);
        id = std::to_string(next_id_++);
        parked_.emplace(id, Parked{std::move(bytes), now + kLifetime});
    }
    abandon(dropped);
    return id;
}

std::optional<Bytes> ByteChannel::take(const std::string& id, Clock::time_point now) {
    Dropped dropped;
    std::optional<Bytes> bytes;
    {
        std::lock_guard lock(mutex_);
        dropped = drop_expired_locked(now);
        if (auto found = parked_.find(id); found != parked_.end()) {
            bytes = std::move(found->second.bytes);
            parked_.erase(found);
        }
    }
    abandon(dropped);
    return bytes;
}

std::string ByteChannel::park_stream(std::shared_ptr<PieceStream> stream, Clock::time_point now) {
    Dropped dropped;
    std::string id;
    {
        std::lock_guard lock(mutex_);
        dropped = drop_expired_locked(now);
        id = std::to_string(next_id_++);
        streams_.emplace(id, ParkedStream{std::move(stream), now + kLifetime});
    }
    abandon(dropped);
    return id;
}

void ByteChannel::take_piece(const std::string& id, std::size_t index, PieceStream::Sink sink,
                             Clock::time_point now) {
    Dropped dropped;
    std::shared_ptr<PieceStream> stream;
    {
        std::lock_guard lock(mutex_);
        dropped = drop_expired_locked(now);
        if (auto found = streams_.find(id); found != streams_.end()) {
            found->second.expires = now + kLifetime;
            stream = found->second.stream;
        }
    }
    abandon(dropped);
    if (stream) stream->take(index, std::move(sink));
    else sink(PieceAnswer{});
}

void ByteChannel::drop_expired(Clock::time_point now) {
    Dropped dropped;
    {
        std::lock_guard lock(mutex_);
        dropped = drop_expired_locked(now);
    }
    abandon(dropped);
}

void ByteChannel::clear() {
    Dropped dropped;
    {
        std::lock_guard lock(mutex_);
        parked_.clear();
        for (auto& [id, parked] : streams_) dropped.push_back(std::move(parked.stream));
        streams_.clear();
    }
    abandon(dropped);
}

ByteChannel::Dropped ByteChannel::drop_expired_locked(Clock::time_point now) {
    std::erase_if(parked_, [now](const auto& entry) { return entry.second.expires <= now; });
    Dropped dropped;
    std::erase_if(streams_, [now, &dropped](auto& entry) {
        if (entry.second.expires > now) return false;
        dropped.push_back(std::move(entry.second.stream));
        return true;
    });
    return dropped;
}

void ByteChannel::abandon(const Dropped& streams) {
    for (const auto& stream : streams) stream->abandon();
}

}  // namespace papyra::ipc
