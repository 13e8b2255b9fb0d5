// Files larger than memory or than the disk's free space. A sparse file takes
// no room on the disk whatever its length, so the test can make one of any size.
#include <algorithm>
#include <cstdint>
#include <string>

#include <sys/statvfs.h>
#include <unistd.h>

#include "fs_fixture.hpp"

namespace papyra::fs_test {
namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

std::uint64_t free_space(const std::filesystem::path& folder) {
    struct statvfs space {};
    EXPECT_EQ(::statvfs(folder.c_str(), &space), 0);
    return static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
}

void make_sparse(const std::filesystem::path& path, std::uint64_t size) {
    put_file(path, "");
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
}

// Reading such a file once ended the program with std::bad_alloc; copying it
// filled the disk before failing.
TEST_F(FsServiceTest, RefusesFilesBeyondMemoryOrFreeSpaceAndStaysUp) {
    const auto huge = documents() / "huge.bin";
    make_sparse(huge, std::max(100 * kGiB, free_space(documents()) + kGiB));
    const auto copy = app_data() / "copy.bin";

    EXPECT_EQ(error_of(call("read_file", {{"path", huge.string()}})),
              "cannot read " + huge.string() + ": too large to hold in memory");
    EXPECT_EQ(error_of(call("read_text_file", {{"path", huge.string()}})),
              "cannot read " + huge.string() + ": too large to hold in memory");
    EXPECT_EQ(error_of(call("copy_file", {{"fromPath", huge.string()}, {"toPath", copy.string()}})),
              "cannot write " + copy.string() + ": not enough free space");
    EXPECT_EQ(tree_of(app_data()), (std::map<std::string, std::string>{}));

    // A file below the available memory but beyond what one reply may hold
    // is refused the same way, and the service answers the next call as before.
    const auto large = documents() / "large.bin";
    make_sparse(large, 3 * kGiB);
    EXPECT_EQ(error_of(call("read_file", {{"path", large.string()}})),
              "cannot read " + large.string() + ": too large to hold in memory");
    put_file(documents() / "small.txt", "small");
    EXPECT_EQ(bytes_of(call("read_file", {{"path", (documents() / "small.txt").string()}})), to_bytes("small"));
}

}  // namespace
}  // namespace papyra::fs_test
