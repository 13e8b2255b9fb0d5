/*
 * Opens a zip read-only, indexes its file entries by name once, and inflates single entries piece
 * by piece into a caller's sink. open() builds the index, find() turns a name into libzip's entry
 * number, and extract() takes that number; manifest() chains the two for one fixed name. Sizes are
 * checked against both the caller's cap and the archive's own record, and libzip's codes become
 * messages for the user.
 */
#include "services/archive/backup_reader.hpp"

#include <algorithm>
#include <vector>

namespace papyra::services::archive {
namespace {

constexpr std::size_t kPieceSize = 256 * 1024;

// Some archives store "img\a.png"; both the index and the lookups pass through here, so that entry
// is found as "img/a.png" too.
std::string normalised_name(std::string_view name) {
    std::string normal(name);
    std::ranges::replace(normal, '\\', '/');
    return normal;
}

// The text belongs to the error object, so it is copied into the reason here, before
// archive_reason() finalises that object.
std::string with_detail(std::string reason, const zip_error_t* error) {
    return reason + "（" + zip_error_strerror(const_cast<zip_error_t*>(error)) + "）";
}

// Why the archive as a whole cannot be read.
std::string archive_reason(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason;
    switch (code) {
        case ZIP_ER_NOZIP: reason = "该文件不是 zip 压缩文件"; break;
        case ZIP_ER_INCONS:
        case ZIP_ER_EOF: reason = "备份文件已损坏或不完整"; break;
        case ZIP_ER_MULTIDISK: reason = "不支持分卷压缩的备份"; break;
        case ZIP_ER_NOENT: reason = "找不到备份文件"; break;
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK: reason = with_detail("无法读取备份文件", &error); break;
        case ZIP_ER_MEMORY: reason = "内存不足，无法打开备份文件"; break;
        default: reason = with_detail("无法打开备份文件", &error); break;
    }
    zip_error_fini(&error);
    return reason;
}

// Why one entry cannot be extracted, after its name.
Error entry_error(std::string_view name, const zip_error_t* error) {
    std::string reason;
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_CRC: reason = "已损坏（校验和不符）"; break;
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA: reason = "已损坏（数据无法解压）"; break;
        case ZIP_ER_INCONS:
        case ZIP_ER_EOF: reason = "已损坏（数据不完整）"; break;
        case ZIP_ER_COMPNOTSUPP: reason = "使用了不支持的压缩方式"; break;
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD: reason = "已加密，无法还原"; break;
        case ZIP_ER_MEMORY: reason = "无法解压（内存不足）"; break;
        default: reason = with_detail("无法解压", error); break;
    }
    return make_error(std::string(name) + " " + reason);
}

}  // namespace

BackupReader::BackupReader(ZipHandle zip) : zip_(std::move(zip)) {
    const auto count = zip_get_num_entries(zip_.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const auto* raw = zip_get_name(zip_.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
        if (raw == nullptr) continue;
        auto name = normalised_name(raw);
        if (name.empty() || name.back() == '/') continue;  // a folder entry
        // With duplicate names the first entry wins: if entries 2 and 5 are both "a.txt", find()
        // gives 2.
        files_.try_emplace(std::move(name), static_cast<std::uint64_t>(index));
    }
}

Result<BackupReader> BackupReader::open(const std::filesystem::path& path) {
    int code = 0;
    ZipHandle zip(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!zip) return make_error(archive_reason(code));
    return BackupReader(std::move(zip));
}

std::optional<std::uint64_t> BackupReader::find(std::string_view name) const {
    const auto found = files_.find(normalised_name(name));
    if (found == files_.end()) return std::nullopt;
    return found->second;
}

// Pieces reach the sink before the checksum, known only at the end, has been compared, so on an
// error the caller must discard what the sink received.
Result<void> BackupReader::extract(std::uint64_t index, std::string_view name, const SizeCap& cap,
                                   const Sink& sink) const {
    zip_stat_t status;
    zip_stat_init(&status);
    if (zip_stat_index(zip_.get(), index, 0, &status) != 0) return entry_error(name, zip_get_error(zip_.get()));
    const auto too_large = [&] { return make_error(std::string(name) + " 解压后超过" + cap.label); };
    const auto wrong_size = [&] { return make_error(std::string(name) + " 已损坏（大小与记录不符）"); };
    // A status field means something only when its bit in `valid` is set. An entry without a
    // recorded size is still held to the cap by the running total below.
    const bool size_known = (status.valid & ZIP_STAT_SIZE) != 0;
    if (size_known && status.size > cap.bytes) return too_large();
    if ((status.valid & ZIP_STAT_COMP_METHOD) != 0 && !zip_compression_method_supported(status.comp_method, 0))
        return make_error(std::string(name) + " 使用了不支持的压缩方式");

    ZipEntryHandle entry(zip_fopen_index(zip_.get(), index, 0));
    if (!entry) return entry_error(name, zip_get_error(zip_.get()));
    std::vector<char> piece(kPieceSize);
    std::uint64_t total = 0;
    for (;;) {
        const auto got = zip_fread(entry.get(), piece.data(), piece.size());
        if (got < 0) return entry_error(name, zip_file_get_error(entry.get()));
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        // The check runs before the sink sees the piece: with a cap of 100 and 90 bytes already
        // passed on, a piece of 20 makes 110 and is refused whole.
        if (total > cap.bytes) return too_large();
        // Inflating past the recorded size is a damaged entry or a bomb either way.
        if (size_known && total > status.size) return wrong_size();
        auto passed = sink(std::span<const char>(piece.data(), static_cast<std::size_t>(got)));
        if (!passed) return make_error(passed.error());
    }
    // Catches an entry that ends early, such as 480 bytes where 500 were recorded; the loop only
    // notices too many.
    if (size_known && total != status.size) return wrong_size();
    return {};
}

// A missing manifest is a success holding an empty optional, an unreadable or oversized one is an
// error, so callers test the result first and then the optional.
Result<std::optional<std::string>> BackupReader::manifest() const {
    constexpr std::string_view kName = "manifest.json";
    const auto index = find(kName);
    if (!index) return std::optional<std::string>();
    std::string text;
    auto read = extract(*index, kName, {kManifestSizeCap, " 64 MiB"}, [&text](std::span<const char> piece) -> Result<void> {
        text.append(piece.data(), piece.size());
        return {};
    });
    if (!read) return make_error(read.error());
    return std::optional<std::string>(std::move(text));
}

}  // namespace papyra::services::archive
