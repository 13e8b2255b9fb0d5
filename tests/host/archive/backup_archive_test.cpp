// The backup archive's writer, reader and staging folder on real files in a
// temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/archive/backup_reader.hpp"
#include "services/archive/backup_writer.hpp"
#include "services/archive/restore_staging.hpp"

namespace papyra::services::archive {
namespace {

namespace stdfs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// of contents and not as an exception.
std::string read_text(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Makes the parent folders first and truncates a file that is already there, which lets
// patch_entry write a changed archive back over the old one.
void write_text(const stdfs::path& path, const std::string& text) {
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Stages each text as the next file of the folder; fewer files when one could not be written.
std::vector<stdfs::path> stage_texts(StagingFolder& folder, std::initializer_list<std::string> texts) {
    std::vector<stdfs::path> staged;
    for (const auto& text : texts) {
        auto file = folder.new_file();
        // A short write ends the loop just as an error does. What was staged so far stays in the
        // order of the texts, so a caller that has checked the count can rely on staged[0] holding
        // the first text.
        if (!file || ::write(file->second.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) break;
        staged.push_back(file->first);
    }
    return staged;
}

// Zip fields are little-endian and follow names of any length, so they may be unaligned. memcpy
// reads them at any offset, and the value comes out right on a little-endian host. The caller
// keeps at + 4 within the text.
std::uint32_t u32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::uint16_t u16(const std::string& bytes, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

// Overwrites a 4-byte field of one entry's central and local headers (the
// central offset given; the local one is that minus 2).
void patch_entry(stdfs::path archive, const std::string& name, std::size_t central_offset, std::uint32_t value) {
    auto bytes = read_text(archive);
    // The end-of-central-directory record closes the archive, so the search runs from the back.
    // Its field at 16 holds the offset of the central directory and the one at 10 the number of
    // entries, which bounds the walk below.
    const auto end = bytes.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    auto offset = static_cast<std::size_t>(u32(bytes, end + 16));
    for (unsigned index = 0; index < u16(bytes, end + 10); ++index) {
        const auto name_length = u16(bytes, offset + 28);
        // The name follows the 46 fixed bytes of a central header. Comparing exactly name_length
        // characters makes a longer or shorter name a mismatch.
        if (bytes.compare(offset + 46, name_length, name) == 0) {
            std::memcpy(bytes.data() + offset + central_offset, &value, 4);
            // The field at 42 says where the entry's local header starts. The CRC-32 sits at 16 in
            // the central header and at 14 in the local one, the uncompressed size at 24 and 22,
            // hence the shift by 2. Both copies change, so they still agree with each other and
            // only contradict the data.
            std::memcpy(bytes.data() + u32(bytes, offset + 42) + central_offset - 2, &value, 4);
        }
        // The next header follows the name, the extra field (length at 30) and the comment (length
        // at 32). With the 16-character name "assets/00001.bin" and neither of the others, the
        // step is 62 bytes.
        offset += 46u + name_length + u16(bytes, offset + 30) + u16(bytes, offset + 32);
    }
    write_text(archive, bytes);
}

// For reads where the cap is not under test. The text of a cap ends the reader's message as it
// stands, so a cap that starts with a number brings its own leading space.
const SizeCap kRoomy{std::uint64_t{1} << 40, " 1 TiB"};

// Folds the three outcomes into one string: the contents, "<missing>" when the name is not found,
// or "<error> " and the reason. One comparison then covers success and failure alike, and a failed
// check prints the reason.
std::string entry_text(const BackupReader& reader, const std::string& name, const SizeCap& cap = kRoomy) {
    const auto index = reader.find(name);
    if (!index) return "<missing>";
    std::string text;
    auto read = reader.extract(*index, name, cap, [&](std::span<const char> piece) -> Result<void> {
        text.append(piece.data(), piece.size());
        return {};
    });
    return read ? text : "<error> " + read.error();
}

// Gives each test its own folder, named after the process and the test, so that tests run at the
// same time in several processes do not meet. The folder is cleared before use too, because a
// killed run leaves its files behind and process ids come round again.
class BackupArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = stdfs::temp_directory_path() / ("papyra-archive-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        stdfs::remove_all(root_);
        stdfs::create_directories(root_);
    }
    void TearDown() override { stdfs::remove_all(root_); }

    // An archive of a manifest and two stored files, one of several mebibytes.
    stdfs::path written_archive() {
        write_text(root_ / "files/photo.png", "png bytes");
        large_ = std::string(5 * kMiB, '\0');
        // 7919 and 251 share no factor, so the pattern 0, 138, 25, ... runs through 251 values and
        // then repeats. Neighbouring bytes differ, yet the file deflates to a small part of its
        // size, which the first test relies on.
        for (std::size_t index = 0; index < large_.size(); ++index) large_[index] = static_cast<char>(index * 7919 % 251);
        write_text(root_ / "files/movie", large_);
        const auto archive = root_ / "backup.zip";
        auto size = write_backup_archive(archive, "{\"format\": \"papyra-backup\"}",
                                         {{root_ / "files/photo.png", "assets/00000.png"},
                                          {root_ / "files/movie", "assets/00001.bin"}});
        // ASSERT_TRUE returns without a value and so cannot stand in a function that returns a
        // path. After a failure here the test goes on, and the value is read only when there is
        // one.
        EXPECT_TRUE(size) << size.error();
        if (size) {
            EXPECT_EQ(*size, stdfs::file_size(archive));
        }
        return archive;
    }

    stdfs::path root_;
    std::string large_;
};

TEST_F(BackupArchiveTest, WritesTheManifestFirstThenTheFolderAndTheFilesAndReadsThemBack) {
    const auto archive = written_archive();
    const auto bytes = read_text(archive);
    // Local headers in entry order, names right after the 30-byte header.
    std::vector<std::string> names;
    // Each find resumes behind the last signature. The name's length is at 26 in the local header.
    // The scan would also report these four bytes if they turned up inside compressed data, so the
    // list depends on the contents chosen here.
    for (auto at = bytes.find("PK\x03\x04"); at != std::string::npos; at = bytes.find("PK\x03\x04", at + 4)) {
        names.push_back(bytes.substr(at + 30, u16(bytes, at + 26)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"manifest.json", "assets/", "assets/00000.png", "assets/00001.bin"}));
    EXPECT_LT(bytes.size(), large_.size() / 2);  // deflated
    // Made like any new file, not with the private mode of a temporary one.
    const auto mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(static_cast<mode_t>(stdfs::status(archive).permissions()), 0666 & ~mask);

    auto reader = BackupReader::open(archive);
    ASSERT_TRUE(reader) << reader.error();
    auto manifest = reader->manifest();
    ASSERT_TRUE(manifest) << manifest.error();
    // The result holds an optional: reading can succeed and still yield no manifest. value_or
    // turns that case into a plain mismatch.
    EXPECT_EQ(manifest->value_or(""), "{\"format\": \"papyra-backup\"}");
    EXPECT_EQ(entry_text(*reader, "assets/00000.png"), "png bytes");
    EXPECT_EQ(entry_text(*reader, "assets/00001.bin"), large_);
    // A name asked for with a backslash finds the entry stored with a slash. The folder entry,
    // though present in the archive, is not found as a file.
    EXPECT_EQ(entry_text(*reader, "assets\\00000.png"), "png bytes");
    EXPECT_FALSE(reader->find("assets/"));
    EXPECT_FALSE(reader->find("assets/00002.png"));
}

TEST_F(BackupArchiveTest, AFailedBackupLeavesTheOlderArchiveAndNoTemporaryFile) {
    const auto archive = root_ / "backup.zip";
    write_text(archive, "older archive");
    write_text(root_ / "files/photo.png", "png bytes");
    // The first file is readable and the second does not exist, so a good start must not be enough
    // to replace the archive. The error has to name the file that failed.
    const auto written = write_backup_archive(
        archive, "{}", {{root_ / "files/photo.png", "assets/00000.png"}, {root_ / "files/gone.png", "assets/00001.png"}});
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("files/gone.png"), std::string::npos) << written.error();
    // A device would be read for ever.
    EXPECT_FALSE(write_backup_archive(archive, "{}", {{"/dev/zero", "assets/00000.bin"}}));
    EXPECT_EQ(read_text(archive), "older archive");
    // A temporary file left beside the archive would make this three.
    EXPECT_EQ(std::distance(stdfs::directory_iterator(root_), stdfs::directory_iterator()), 2);  // archive, files

    // The same path then takes a good backup: the zip signature shows that the older text was
    // replaced, and the count that success leaves nothing extra either.
    ASSERT_TRUE(write_backup_archive(archive, "{}", {{root_ / "files/photo.png", "assets/00000.png"}}));
    EXPECT_EQ(read_text(archive).substr(0, 2), "PK");
    EXPECT_EQ(std::distance(stdfs::directory_iterator(root_), stdfs::directory_iterator()), 2);
}

TEST_F(BackupArchiveTest, DamagedArchivesAndEntriesFailWithTheirReasons) {
    write_text(root_ / "random.zip", std::string(4096, 'x'));
    auto opened = BackupReader::open(root_ / "random.zip");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), "该文件不是 zip 压缩文件");

    struct Case {
        const char* what;
        std::size_t field;  // offset in the central header
        std::uint32_t value;
        SizeCap cap;
        std::string expected;
    };
    // The entry really inflates to 5 MiB. Declared sizes of 1024 bytes and 6 MiB therefore both
    // contradict the data, from either side. The last case declares 3 MiB against a cap of 2 MiB
    // and must be reported as too large for the cap, not as a wrong size.
    const Case cases[] = {
        {"a wrong CRC-32", 16, 0x12345678u, kRoomy, "assets/00001.bin 已损坏（校验和不符）"},
        {"a declared size too small", 24, 1024u, kRoomy, "assets/00001.bin 已损坏（大小与记录不符）"},
        {"a declared size too large", 24, 6 * kMiB, kRoomy, "assets/00001.bin 已损坏（大小与记录不符）"},
        {"a declared size past the cap", 24, 3u << 20, {2 * kMiB, "剩余磁盘空间"}, "assets/00001.bin 解压后超过剩余磁盘空间"},
    };
    for (const auto& test : cases) {
        // The archive is written afresh for each case, because patch_entry changes it in place and
        // the damage would add up.
        const auto archive = written_archive();
        patch_entry(archive, "assets/00001.bin", test.field, test.value);
        auto reader = BackupReader::open(archive);
        ASSERT_TRUE(reader) << test.what << ": " << reader.error();
        EXPECT_EQ(entry_text(*reader, "assets/00001.bin", test.cap), "<error> " + test.expected) << test.what;
        // Damage to one entry must leave its neighbour readable.
        EXPECT_EQ(entry_text(*reader, "assets/00000.png"), "png bytes") << test.what;
    }

    // Inflating past the cap stops there even when the archive declares nothing larger.
    const auto archive = written_archive();
    auto reader = BackupReader::open(archive);
    ASSERT_TRUE(reader);
    // Counts what reaches the sink. The headers are intact and declare 5 MiB, the cap is 4 MiB:
    // the call has to fail without ever handing on more than the cap.
    std::uint64_t passed = 0;
    auto read = reader->extract(*reader->find("assets/00001.bin"), "assets/00001.bin", {4 * kMiB, " 4 MiB"},
                                [&](std::span<const char> piece) -> Result<void> {
                                    passed += piece.size();
                                    return {};
                                });
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), "assets/00001.bin 解压后超过 4 MiB");
    EXPECT_LE(passed, 4 * kMiB);
}

TEST_F(BackupArchiveTest, AnUnsupportedCompressionMethodIsNamed) {
    const auto archive = written_archive();
    // The method is a 2-byte field; 99 (AES) next to a zero keeps the rest intact.
    auto bytes = read_text(archive);
    const auto end = bytes.rfind(std::string("PK\x05\x06", 4));
    // The manifest is the first entry written, so its header stands at the start of the central
    // directory and no walk over the entries is needed.
    auto offset = static_cast<std::size_t>(u32(bytes, end + 16));
    const std::uint16_t method = 97;
    // The method is at 10 in the central header and at 8 in the local one.
    std::memcpy(bytes.data() + offset + 10, &method, 2);
    std::memcpy(bytes.data() + u32(bytes, offset + 42) + 8, &method, 2);
    write_text(archive, bytes);
    // Opening still succeeds: the method is reported by the read of the entry that uses it, with
    // that entry's name.
    auto reader = BackupReader::open(archive);
    ASSERT_TRUE(reader) << reader.error();
    const auto manifest = reader->manifest();
    ASSERT_FALSE(manifest);
    EXPECT_EQ(manifest.error(), "manifest.json 使用了不支持的压缩方式");
}

TEST_F(BackupArchiveTest, StagedFilesMoveIntoPlaceAndTheFolderGoes) {
    const auto app_data = root_ / "data";
    auto folder = StagingFolder::create(app_data);
    ASSERT_TRUE(folder) << folder.error();
    const auto staged = stage_texts(*folder, {"one", "two"});
    ASSERT_EQ(staged.size(), 2u);
    // Finds the folder again from its path as text, and the moves go through this second handle,
    // not through the one that created it.
    const auto found = StagingFolder::existing(app_data, folder->path().string());
    ASSERT_TRUE(found) << found.error();
    // The first staged file serves two pages: a copy, then the move.
    stdfs::create_directories(app_data / "page-assets");
    const std::vector<StagedMove> moves{{staged[0], app_data / "page-assets/a.png"},
                                        {staged[1], app_data / "page-assets/b.png"},
                                        {staged[0], app_data / "page-assets/c.png"}};
    ASSERT_TRUE(move_staged_files(*found, moves));
    EXPECT_EQ(read_text(app_data / "page-assets/a.png"), "one");
    EXPECT_EQ(read_text(app_data / "page-assets/b.png"), "two");
    EXPECT_EQ(read_text(app_data / "page-assets/c.png"), "one");
    EXPECT_FALSE(stdfs::exists(folder->path()));
}

TEST_F(BackupArchiveTest, AFolderThatRecordedItsMovesOutlivesTheNextStartAndItsMovesFinish) {
    const auto app_data = root_ / "data";
    auto recorded = StagingFolder::create(app_data);
    ASSERT_TRUE(recorded) << recorded.error();
    const auto staged = stage_texts(*recorded, {"one", "two"});
    ASSERT_EQ(staged.size(), 2u);
    stdfs::create_directories(app_data / "page-assets");
    const std::vector<StagedMove> moves{{staged[0], app_data / "page-assets/a.png"},
                                        {staged[1], app_data / "page-assets/b.png"},
                                        {staged[0], app_data / "page-assets/c.png"}};
    // The record has to be written before the first file moves. It is what tells a restore that
    // must be finished from one that can be thrown away.
    ASSERT_TRUE(record_moves(*recorded, moves));
    // Killed once two of the moves were made; beside it, a restore killed
    // before it recorded anything and one killed while it recorded.
    stdfs::copy_file(staged[0], app_data / "page-assets/a.png");
    // The repeat now meets all three states: a.png exists and its source is still there, b.png
    // exists and its source is gone, c.png has not been made.
    stdfs::rename(staged[1], app_data / "page-assets/b.png");
    auto unrecorded = StagingFolder::create(app_data);
    auto torn = StagingFolder::create(app_data);
    ASSERT_TRUE(unrecorded && torn);
    // JSON cut off in the middle. A record that cannot be read counts as none, and its folder is
    // removed like the unrecorded one.
    write_text(torn->path() / "moves.json", "[[\"/x\", ");

    remove_stale_staging(app_data);
    EXPECT_TRUE(stdfs::exists(recorded->path()));
    EXPECT_FALSE(stdfs::exists(unrecorded->path()));
    EXPECT_FALSE(stdfs::exists(torn->path()));
    const auto found = recorded_staging(app_data);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].folder, recorded->path());
    ASSERT_EQ(found[0].moves.size(), moves.size());
    // The moves must come back in the order recorded, since one staged file serves two targets and
    // may only be moved away by its last use.
    for (std::size_t index = 0; index < moves.size(); ++index) {
        EXPECT_EQ(found[0].moves[index].from, moves[index].from);
        EXPECT_EQ(found[0].moves[index].to, moves[index].to);
    }

    const auto again = StagingFolder::existing(app_data, found[0].folder.string());
    ASSERT_TRUE(again);
    // The whole list is run again, not just the rest, so the move whose staged file is already
    // gone has to pass as done.
    ASSERT_TRUE(move_staged_files(*again, found[0].moves));
    EXPECT_EQ(read_text(app_data / "page-assets/a.png"), "one");
    EXPECT_EQ(read_text(app_data / "page-assets/b.png"), "two");
    EXPECT_EQ(read_text(app_data / "page-assets/c.png"), "one");
    EXPECT_FALSE(stdfs::exists(recorded->path()));
}

TEST_F(BackupArchiveTest, OnlyStagingFoldersAndTheirFilesAreAccepted) {
    const auto app_data = root_ / "data";
    auto folder = StagingFolder::create(app_data);
    ASSERT_TRUE(folder);
    // Refused are the app data folder itself, another folder in it, a path that climbs back out of
    // the staging folder through "..", and a path under a different parent.
    for (const auto& other : {app_data.string(), (app_data / "page-assets").string(),
                              (app_data / kStagingFolderName / "..").string(), (root_ / "0123456789abcdef").string()}) {
        EXPECT_FALSE(StagingFolder::existing(app_data, other)) << other;
    }
    write_text(root_ / "secret", "x");
    // The source lies outside the staging folder, so the move is refused and the file must still
    // be where it was.
    const auto moved = move_staged_files(*folder, {{root_ / "secret", app_data / "stolen"}});
    ASSERT_FALSE(moved);
    EXPECT_TRUE(stdfs::exists(root_ / "secret"));

    // This folder recorded no moves and so goes as stale, and the parent that holds the staging
    // folders goes with it.
    remove_stale_staging(app_data);
    EXPECT_FALSE(stdfs::exists(app_data / kStagingFolderName));
}

}  // namespace
}  // namespace papyra::services::archive
