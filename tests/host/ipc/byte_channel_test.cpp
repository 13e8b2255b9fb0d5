#include "ipc/byte_channel.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace papyra::ipc {
namespace {

using namespace std::chrono_literals;

// Bodies the page never fetched were once kept for the life of the program.
TEST(ByteChannel, BodiesAreTakenOnceAndDroppedWhenExpiredOrThePageGoes) {
    ByteChannel channel;
    const auto start = ByteChannel::Clock::now();
    const auto fetched = channel.park({1, 2}, start);
    const auto forgotten = channel.park({3}, start);
    EXPECT_EQ(channel.take(fetched, start + 1s), (Bytes{1, 2}));
    EXPECT_EQ(channel.take(fetched, start + 1s), std::nullopt);

    // Parking a later body sweeps the expired ones out, as the timer does.
    const auto later = channel.park({4}, start + ByteChannel::kLifetime);
    EXPECT_EQ(channel.take(forgotten, start), std::nullopt);
    channel.drop_expired(start + 2 * ByteChannel::kLifetime);
    EXPECT_EQ(channel.take(later, start), std::nullopt);

    const auto pending = channel.park({5}, start);
    channel.clear();
    EXPECT_EQ(channel.take(pending, start), std::nullopt);
}

// What a sink was answered, for the tests; "…" while it waits.
struct Answers {
    std::vector<std::string> seen;
    PieceStream::Sink sink() {
        const auto slot = seen.size();
        seen.emplace_back("…");
        return [this, slot](PieceAnswer answer) {
            static constexpr const char* kinds[] = {"piece ", "end", "error ", "gone"};
            seen[slot] = kinds[static_cast<int>(answer.kind)] + answer.text;
        };
    }
};

// A long reply the page stopped collecting halfway must not stay behind
// either, and a page waiting for a piece is answered when it goes.
TEST(ByteChannel, StreamsLeftUncollectedExpireAndGoWithThePage) {
    ByteChannel channel;
    Answers answers;
    const auto start = ByteChannel::Clock::now();
    auto halfway = std::make_shared<PieceStream>();
    const auto id = channel.park_stream(halfway, start);
    halfway->push("[1]");
    channel.take_piece(id, 0, answers.sink(), start);
    channel.take_piece(id, 1, answers.sink(), start + 1s);
    // Asking keeps a stream alive; a lifetime without a request ends it.
    channel.drop_expired(start + ByteChannel::kLifetime);
    EXPECT_TRUE(halfway->push("[2]"));
    channel.drop_expired(start + 1s + ByteChannel::kLifetime);
    EXPECT_FALSE(halfway->push("[3]")) << "the writer learns to stop";
    channel.take_piece(id, 2, answers.sink(), start);

    auto pending = std::make_shared<PieceStream>();
    const auto other = channel.park_stream(pending, start);
    channel.take_piece(other, 0, answers.sink(), start);
    channel.clear();
    channel.take_piece("no such id", 0, answers.sink(), start);
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"piece [1]", "piece [2]", "gone", "gone", "gone"}));
}

// The page asks ahead of the writer: each request is answered once its piece
// is written, past the last piece with the end, or with the writer's failure.
TEST(PieceStream, AnswersRequestsAheadOfTheWriterInTurn) {
    Answers answers;
    PieceStream stream;
    stream.take(1, answers.sink());
    stream.take(0, answers.sink());
    stream.take(3, answers.sink());
    stream.take(1, answers.sink());  // asked twice: one answer only gets the piece
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"…", "…", "…", "gone"}));
    EXPECT_TRUE(stream.push("[0]"));
    EXPECT_TRUE(stream.push("[1]"));
    EXPECT_TRUE(stream.push("[2]"));
    stream.finish();
    stream.take(2, answers.sink());
    stream.take(2, answers.sink());
    stream.take(9, answers.sink());
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"piece [1]", "piece [0]", "end", "gone", "piece [2]", "gone",
                                                      "end"}));

    Answers failed;
    PieceStream broken;
    broken.push("[0]");
    broken.take(1, failed.sink());
    broken.fail("database is locked");
    broken.take(0, failed.sink());
    EXPECT_EQ(failed.seen, (std::vector<std::string>{"error database is locked", "error database is locked"}));
}

}  // namespace
}  // namespace papyra::ipc
