#include "ipc/byte_channel.hpp"

namespace papyra::ipc {

std::string ByteChannel::next_id() { return std::to_string(next_id_++); }

std::string ByteChannel::park(Bytes bytes) {
    std::lock_guard lock(mutex_);
    auto id = next_id();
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

std::string ByteChannel::park_pieces(std::vector<std::string> pieces) {
    PieceSet set;
    set.left = pieces.size();
    set.pieces.reserve(pieces.size());
    for (auto& piece : pieces) set.pieces.emplace_back(std::move(piece));
    std::lock_guard lock(mutex_);
    auto id = next_id();
    if (set.left > 0) piece_sets_.emplace(id, std::move(set));
    return id;
}

std::optional<ByteChannel::Piece> ByteChannel::take_piece(const std::string& id, std::size_t index) {
    std::lock_guard lock(mutex_);
    auto found = piece_sets_.find(id);
    if (found == piece_sets_.end() || index >= found->second.pieces.size()) return std::nullopt;
    auto& slot = found->second.pieces[index];
    if (!slot) return std::nullopt;
    Piece piece{std::move(*slot), --found->second.left == 0};
    slot.reset();
    if (piece.last) piece_sets_.erase(found);
    return piece;
}

}  // namespace papyra::ipc
