#include "ipc/byte_channel.hpp"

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

// A long reply the page stopped collecting halfway must not stay behind either.
TEST(ByteChannel, PiecesLeftUntakenExpireAndGoWithThePage) {
    ByteChannel channel;
    const auto start = ByteChannel::Clock::now();
    const auto halfway = channel.park_pieces({"[1]", "[2]"}, start);
    ASSERT_TRUE(channel.take_piece(halfway, 0, start).has_value());
    channel.drop_expired(start + ByteChannel::kLifetime);
    EXPECT_EQ(channel.take_piece(halfway, 1, start), std::nullopt);

    const auto pending = channel.park_pieces({"[3]"}, start);
    channel.clear();
    EXPECT_EQ(channel.take_piece(pending, 0, start), std::nullopt);
}

}  // namespace
}  // namespace papyra::ipc
