// Bytes a command answered with, parked until the page fetches them over the
// IPC scheme. Script messages carry JSON well but bytes badly, so a byte
// reply travels as a channel id and the page collects the body in one fetch.
//
// The page fetches a body as soon as it has the id. One it never fetches (the
// page went away in between, or a hostile page asks and never collects) is
// dropped after kLifetime, and every body is dropped when the page goes, so
// parked bodies cannot pile up.
//
// A long JSON array is parked as pieces of text instead, which the page asks
// for all at once and parses one by one as they arrive: the window's thread
// then hands over many small strings in turns, never one of many megabytes,
// and the page parses while the rest is still on its way. Pieces expire and
// go with the page like bodies.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ipc/invoke.hpp"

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

    struct Piece {
        std::string text;
        bool last = false;  // no piece of the set is left
    };
    std::string park_pieces(std::vector<std::string> pieces, Clock::time_point now = Clock::now());
    // Each piece can be taken once, in any order, within the set's lifetime.
    std::optional<Piece> take_piece(const std::string& id, std::size_t index, Clock::time_point now = Clock::now());

private:
    struct Parked {
        Bytes bytes;
        Clock::time_point expires;
    };
    struct PieceSet {
        std::vector<std::optional<std::string>> pieces;
        std::size_t left = 0;
        Clock::time_point expires;
    };
    void drop_expired_locked(Clock::time_point now);

    std::mutex mutex_;
    std::uint64_t next_id_ = 1;
    std::map<std::string, Parked> parked_;
    std::map<std::string, PieceSet> piece_sets_;
};

}  // namespace papyra::ipc
