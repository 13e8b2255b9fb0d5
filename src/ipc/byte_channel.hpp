// Bytes a command answered with, parked until the page fetches them over the
// IPC scheme. Script messages carry JSON well but bytes badly, so a byte
// reply travels as a channel id and the page collects the body in one fetch.
//
// A long JSON array is parked as pieces of text instead, which the page asks
// for all at once and parses one by one as they arrive: the window's thread
// then hands over many small strings in turns, never one of many megabytes,
// and the page parses while the rest is still on its way.
#pragma once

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
    std::string park(Bytes bytes);
    // Each parked body can be taken once.
    std::optional<Bytes> take(const std::string& id);

    struct Piece {
        std::string text;
        bool last = false;  // no piece of the set is left
    };
    std::string park_pieces(std::vector<std::string> pieces);
    // Each piece can be taken once, in any order.
    std::optional<Piece> take_piece(const std::string& id, std::size_t index);

private:
    struct PieceSet {
        std::vector<std::optional<std::string>> pieces;
        std::size_t left = 0;
    };

    std::string next_id();

    std::mutex mutex_;
    std::uint64_t next_id_ = 1;
    std::map<std::string, Bytes> parked_;
    std::map<std::string, PieceSet> piece_sets_;
};

}  // namespace papyra::ipc
