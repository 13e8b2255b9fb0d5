/*
 * Passes pieces from a writer to a reader under one mutex: a piece goes straight to the request
 * waiting for its index, or is stored until it is asked for. Methods that answer requests settle
 * the outcome under the lock and call the sinks after releasing it, since a sink may ask the same
 * stream for the next piece and the mutex is not recursive.
 */
#include "ipc/piece_stream.hpp"

#include <utility>

namespace papyra::ipc {

bool PieceStream::push(std::string piece) {
    Deliveries deliveries;
    {
        std::lock_guard lock(mutex_);
        // A piece that comes after the end is dropped, yet the result stays true; only abandonment
        // tells the writer to stop.
        if (abandoned_ || finished_) return !abandoned_;
        const auto waiting = waiting_.find(pieces_.size());
        if (waiting == waiting_.end()) {
            pieces_.emplace_back(std::move(piece));
        } else {
            // The empty slot keeps the indices in step: the next piece gets the next index, and
            // asking for this one again is answered as gone.
            pieces_.emplace_back(std::nullopt);
            deliveries.emplace_back(std::move(waiting->second), PieceAnswer{PieceAnswer::Kind::piece, std::move(piece)});
            waiting_.erase(waiting);
        }
    }
    deliver(std::move(deliveries));
    return true;
}

void PieceStream::finish() {
    Deliveries deliveries;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        end_locked(deliveries);
    }
    deliver(std::move(deliveries));
}

void PieceStream::fail(std::string message) {
    Deliveries deliveries;
    {
        std::lock_guard lock(mutex_);
        if (finished_) return;
        finished_ = true;
        failure_ = std::move(message);
        // The array is lost as a whole; its pieces are of no use any more.
        for (auto& piece : pieces_) piece.reset();
        end_locked(deliveries);
    }
    deliver(std::move(deliveries));
}

void PieceStream::take(std::size_t index, Sink sink) {
    PieceAnswer answer;
    {
        std::lock_guard lock(mutex_);
        if (abandoned_) {
            answer = PieceAnswer{};
        } else if (failure_) {
            answer = PieceAnswer{PieceAnswer::Kind::error, *failure_};
        } else if (index < pieces_.size()) {
            auto& piece = pieces_[index];
            if (piece) answer = PieceAnswer{PieceAnswer::Kind::piece, std::move(*piece)};
            // A moved-from optional still holds a value, so only reset() marks the piece as taken.
            piece.reset();
        } else if (finished_) {
            answer = answer_after_end_locked();
        } else if (!waiting_.contains(index)) {
            // A second request for an index already waited for skips this branch and is answered
            // as gone; the first keeps waiting.
            waiting_.emplace(index, std::move(sink));
            return;
        }
    }
    sink(std::move(answer));
}

void PieceStream::abandon() {
    Deliveries deliveries;
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        pieces_.clear();
        for (auto& [index, sink] : waiting_) deliveries.emplace_back(std::move(sink), PieceAnswer{});
        waiting_.clear();
    }
    deliver(std::move(deliveries));
}

bool PieceStream::abandoned() const {
    std::lock_guard lock(mutex_);
    return abandoned_;
}

PieceAnswer PieceStream::answer_after_end_locked() {
    if (failure_) return PieceAnswer{PieceAnswer::Kind::error, *failure_};
    PieceAnswer answer{PieceAnswer::Kind::end, {}};
    // exchange gives the old flag, so only the first such answer is drained; in end_locked that is
    // the lowest waiting index.
    answer.drained = !std::exchange(drained_, true);
    return answer;
}

// Requests wait only for indices not written yet, so at the end they all lie
// past the last piece.
void PieceStream::end_locked(Deliveries& deliveries) {
    for (auto& [index, sink] : waiting_) deliveries.emplace_back(std::move(sink), answer_after_end_locked());
    waiting_.clear();
}

void PieceStream::deliver(Deliveries deliveries) {
    for (auto& [sink, answer] : deliveries) sink(std::move(answer));
}

}  // namespace papyra::ipc
