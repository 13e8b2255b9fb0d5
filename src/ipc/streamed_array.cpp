/*
 * Collects a stream by asking for one piece at a time: each piece adds its rows and leads to a
 * request for the next index, until the end, an error or a gone answer calls done.
 */
#include "ipc/streamed_array.hpp"

#include <utility>

namespace papyra::ipc {
namespace {

struct Collection {
    std::shared_ptr<PieceStream> stream;
    std::function<void(InvokeReply)> done;
    nlohmann::json rows = nlohmann::json::array();
};

void take_next(std::shared_ptr<Collection> collection, std::size_t index) {
    // Bound before the lambda takes the collection over; the parameter is empty after that.
    auto& stream = *collection->stream;
    stream.take(index, [collection = std::move(collection), index](PieceAnswer answer) mutable {
        switch (answer.kind) {
            case PieceAnswer::Kind::piece:
                // Each piece is an array, so "[1,2]" and "[3]" give [1,2,3].
                for (auto& row : nlohmann::json::parse(answer.text)) collection->rows.push_back(std::move(row));
                return take_next(std::move(collection), index + 1);
            case PieceAnswer::Kind::end:
                return collection->done(std::move(collection->rows));
            case PieceAnswer::Kind::error:
                // Rows collected so far are dropped.
                return collection->done(reply_error(std::move(answer.text)));
            case PieceAnswer::Kind::gone:
                return collection->done(reply_error("the reply is no longer available"));
        }
    });
}

}  // namespace

void collect_streamed_array(std::shared_ptr<PieceStream> stream, std::function<void(InvokeReply)> done) {
    take_next(std::make_shared<Collection>(Collection{std::move(stream), std::move(done)}), 0);
}

}  // namespace papyra::ipc
