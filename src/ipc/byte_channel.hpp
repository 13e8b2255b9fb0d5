// Bytes a command answered with, parked until the page fetches them over the
// IPC scheme. Script messages carry JSON well but bytes badly, so a byte
// reply travels as a channel id and the page collects the body in one fetch.
//
// The page fetches a body as soon as it has the id. One it never fetches (the
// page went away in between, or a hostile page asks and never collects) is
// dropped after kLifetime, and every body is dropped when the page goes, so
// parked bodies cannot pile up.
//
// A long JSON array is parked as a stream of pieces of text instead (see
// PieceStream), which the page asks for a few ahead and parses one by one as
// they arrive: the window's thread then hands over many small strings in
// turns, never one of many megabytes, and the page parses while the rest is
// still being written. A stream expires when the page has asked for nothing
// of it for kLifetime, and goes with the page like bodies.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "ipc/invoke.hpp"
#include "ipc/piece_stream.hpp"

namespace papyra::ipc {

class ByteChannel {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kLifetime{30};

    std::string park(Bytes bytes, Clock::time_point now = Clock::now());
    // Each parked body can be taken once, and only within its lifetime.
    std::optional<Bytes> take(const std::string& id, Clock::time_point now = Clock::now());

    // Parking and taking drop the expired bodies too; this serves a timer.
    void drop_expired(Clock::time_point now = Clock::now());
    // The page that asked for the bodies is gone.
    void clear();

    std::string park_stream(std::shared_ptr<PieceStream> stream, Clock::time_point now = Clock::now());
    // Answers through `sink`, now or once the piece is written (PieceStream::take);
    // an unknown or expired stream is answered as gone.
    void take_piece(const std::string& id, std::size_t index, PieceStream::Sink sink,
                    Clock::time_point now = Clock::now());

private:
    struct Parked {
        Bytes bytes;
        Clock::time_point expires;
    };
    struct ParkedStream {
        std::shared_ptr<PieceStream> stream;
        Clock::time_point expires;
    };
    // The streams dropped are abandoned by the caller, once the lock is released.
    using Dropped = std::vector<std::shared_ptr<PieceStream>>;
    Dropped drop_expired_locked(Clock::time_point now);
    static void abandon(const Dropped& streams);
    // Runs `step` under the lock once what expired by `now` is dropped.
    template <typename Step>
    std::invoke_result_t<Step> after_dropping_expired(Clock::time_point now, Step step);

    std::mutex mutex_;
    std::uint64_t next_id_ = 1;
    std::map<std::string, Parked> parked_;
    std::map<std::string, ParkedStream> streams_;
};

}  // namespace papyra::ipc
