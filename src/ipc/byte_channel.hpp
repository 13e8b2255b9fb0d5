// Bytes a command answered with, parked until the page fetches them over the
// IPC scheme. Script messages carry JSON well but bytes badly, so a byte
// reply travels as a channel id and the page collects the body in one fetch.
//
// The page fetches a body as soon as it has the id. One it never fetches (the
// page went away in between, or a hostile page asks and never collects) is
// dropped after kLifetime, and every body is dropped when the page goes, so
// parked bodies cannot pile up.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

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

private:
    struct Parked {
        Bytes bytes;
        Clock::time_point expires;
    };
    void drop_expired_locked(Clock::time_point now);

    std::mutex mutex_;
    std::uint64_t next_id_ = 1;
    std::map<std::string, Parked> parked_;
};

}  // namespace papyra::ipc
