/*
 * Holds byte bodies and piece streams under ids until they are fetched or expire. Parking, taking
 * and the timer's call pass through one helper, which takes the lock, drops what has expired and
 * then runs the caller's step. Calls into a stream, to take a piece or to abandon it, are made
 * after the lock is released.
 */
#include "ipc/byte_channel.hpp"

#include <utility>

namespace papyra::ipc {

template <typename Step>
std::invoke_result_t<Step> ByteChannel::after_dropping_expired(Clock::time_point now, Step step) {
    // Locals are destroyed in reverse order: the lock is released, then the streams are abandoned,
    // then the list lets go of them. Moving a declaration breaks this.
    Dropped dropped;
    // Destroyed after the lock below: dropped streams are abandoned unlocked.
    struct AbandonAfterUnlock {
        const Dropped& streams;
        ~AbandonAfterUnlock() { abandon(streams); }
    } abandon_later{dropped};
    std::lock_guard lock(mutex_);
    dropped = drop_expired_locked(now);
    // The result is built before the lock is released, so the step's return value is also made
    // under it.
    return step();
}

std::string ByteChannel::park(Bytes bytes, Clock::time_point now) {
    return after_dropping_expired(now, [&] {
        // Bodies and streams draw on one counter, which clear() does not reset, so an old id
        // cannot name a newer entry.
        auto id = std::to_string(next_id_++);
        parked_.emplace(id, Parked{std::move(bytes), now + kLifetime});
        return id;
    });
}

std::optional<Bytes> ByteChannel::take(const std::string& id, Clock::time_point now) {
    return after_dropping_expired(now, [&]() -> std::optional<Bytes> {
        const auto found = parked_.find(id);
        // Expired bodies are already erased at this point, so whatever is found is still within
        // its lifetime.
        if (found == parked_.end()) return std::nullopt;
        auto bytes = std::move(found->second.bytes);
        parked_.erase(found);
        return bytes;
    });
}

std::string ByteChannel::park_stream(std::shared_ptr<PieceStream> stream, Clock::time_point now) {
    return after_dropping_expired(now, [&] {
        auto id = std::to_string(next_id_++);
        streams_.emplace(id, ParkedStream{std::move(stream), now + kLifetime});
        return id;
    });
}

void ByteChannel::take_piece(const std::string& id, std::size_t index, PieceStream::Sink sink,
                             Clock::time_point now) {
    const auto stream = after_dropping_expired(now, [&]() -> std::shared_ptr<PieceStream> {
        const auto found = streams_.find(id);
        if (found == streams_.end()) return nullptr;
        // Each request restarts the 30 seconds, but a stream that has already expired was dropped
        // before this step and cannot be revived.
        found->second.expires = now + kLifetime;
        // The shared pointer returned keeps the stream alive after unlocking, even if clear() runs
        // in between.
        return found->second.stream;
    });
    if (stream) stream->take(index, std::move(sink));
    else sink(PieceAnswer{});
}

void ByteChannel::drop_expired(Clock::time_point now) {
    after_dropping_expired(now, [] {});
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
    // The limit itself counts as expired: a body parked at second 0 is gone at second 30.
    std::erase_if(parked_, [now](const auto& entry) { return entry.second.expires <= now; });
    Dropped dropped;
    std::erase_if(streams_, [now, &dropped](auto& entry) {
        if (entry.second.expires > now) return false;
        // Moved out before its entry is erased, so the caller still has the stream to abandon.
        dropped.push_back(std::move(entry.second.stream));
        return true;
    });
    return dropped;
}

void ByteChannel::abandon(const Dropped& streams) {
    for (const auto& stream : streams) stream->abandon();
}

}  // namespace papyra::ipc
