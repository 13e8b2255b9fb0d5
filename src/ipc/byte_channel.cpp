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

std::string ByteChannel::park_pieces(std::vector<std::string> pieces, Clock::time_point now) {
    PieceSet set;
    set.left = pieces.size();
    set.pieces.reserve(pieces.size());
    for (auto& piece : pieces) set.pieces.emplace_back(std::move(piece));
    set.expires = now + kLifetime;
    std::lock_guard lock(mutex_);
    drop_expired_locked(now);
    auto id = std::to_string(next_id_++);
    if (set.left > 0) piece_sets_.emplace(id, std::move(set));
    return id;
}

std::optional<ByteChannel::Piece> ByteChannel::take_piece(const std::string& id, std::size_t index,
                                                          Clock::time_point now) {
    std::lock_guard lock(mutex_);
    drop_expired_locked(now);
    auto found = piece_sets_.find(id);
    if (found == piece_sets_.end() || index >= found->second.pieces.size()) return std::nullopt;
    auto& slot = found->second.pieces[index];
    if (!slot) return std::nullopt;
    Piece piece{std::move(*slot), --found->second.left == 0};
    slot.reset();
    if (piece.last) piece_sets_.erase(found);
    return piece;
}

void ByteChannel::drop_expired(Clock::time_point now) {
    std::lock_guard lock(mutex_);
    drop_expired_locked(now);
}

void ByteChannel::clear() {
    std::lock_guard lock(mutex_);
    parked_.clear();
    piece_sets_.clear();
}

void ByteChannel::drop_expired_locked(Clock::time_point now) {
    std::erase_if(parked_, [now](const auto& entry) { return entry.second.expires <= now; });
    std::erase_if(piece_sets_, [now](const auto& entry) { return entry.second.expires <= now; });
}

}  // namespace papyra::ipc
