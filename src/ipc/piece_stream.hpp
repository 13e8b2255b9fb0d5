// A long JSON array handed to the page while its writer still writes it. The
// writer (a service thread) adds pieces of whole elements and then ends the
// stream; the page asks for the pieces by index, ahead of the writer, and
// gets each as soon as it is written. An answer past the last piece says the
// array is complete, or why the rest could not be written.
//
// Every piece is handed over once. A stream nobody collects any more (the
// page went away) is abandoned: its waiting requests are answered as gone
// and the writer learns to stop.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace papyra::ipc {

struct PieceAnswer {
    enum class Kind {
        piece,  // `text` is the piece, a JSON array
        end,    // no piece has this index: the array is complete
        error,  // the rest of the array could not be written; `text` says why
        gone,   // taken already, or the stream was abandoned
    };
    Kind kind = Kind::gone;
    std::string text;
    // The first answer past the end of a complete array: every piece has been
    // handed over, so their memory can go back to the system.
    bool drained = false;
};

class PieceStream {
public:
    // Called once per request, on the thread that asked when the answer is
    // known, else on the writer's thread (or the one that abandons).
    using Sink = std::function<void(PieceAnswer)>;

    // The writer's side. Each returns false once the stream is abandoned:
    // nobody will read what follows.
    bool push(std::string piece);
    void finish();
    void fail(std::string message);

    // The reader's side: the answer for piece `index`, now or when it is known.
    void take(std::size_t index, Sink sink);
    // Answers every waiting request as gone and drops what is left.
    void abandon();

    bool abandoned() const;

private:
    // What waits to be answered once the lock is released.
    using Deliveries = std::vector<std::pair<Sink, PieceAnswer>>;
    PieceAnswer answer_after_end_locked();
    void end_locked(Deliveries& deliveries);
    static void deliver(Deliveries deliveries);

    mutable std::mutex mutex_;
    std::vector<std::optional<std::string>> pieces_;  // empty once taken
    std::map<std::size_t, Sink> waiting_;
    bool finished_ = false;
    bool drained_ = false;
    bool abandoned_ = false;
    std::optional<std::string> failure_;
};

}  // namespace papyra::ipc
