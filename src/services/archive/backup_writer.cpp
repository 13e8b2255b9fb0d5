/*
 * Builds the zip in two phases: entries are first registered with libzip as sources, then
 * zip_close reads, deflates and writes them. add_deflated registers one entry and answers for its
 * source; write_backup_archive adds the manifest, the folder entry and the files in list order,
 * and returns at the first failure. Until zip_close succeeds the ZipHandle owns the archive and
 * discards it on such a return.
 */
#include "services/archive/backup_writer.hpp"

#include <system_error>

#include "services/archive/archive_output.hpp"
#include "services/archive/zip_handles.hpp"
#include "services/fs/file_error.hpp"

namespace papyra::services::archive {
namespace {

constexpr zip_uint32_t kCompressionLevel = 6;
constexpr char kManifestName[] = "manifest.json";
constexpr char kAssetFolder[] = "assets";

std::string zip_reason(zip_t* zip) { return zip_error_strerror(zip_get_error(zip)); }

// Takes over `source` on every path: libzip owns it once zip_file_add succeeds, and it is freed
// here when that fails. A name already added is overwritten, so of two files named alike the later
// one stays.
Result<void> add_deflated(zip_t* zip, const std::string& name, zip_source_t* source,
                          const std::filesystem::path& target) {
    if (source == nullptr) return fs::file_error("cannot write", target, zip_reason(zip));
    const auto index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return fs::file_error("cannot write", target, zip_reason(zip));
    }
    if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kCompressionLevel) != 0)
        return fs::file_error("cannot write", target, zip_reason(zip));
    return {};
}

}  // namespace

Result<std::uint64_t> write_backup_archive(const std::filesystem::path& target, const std::string& manifest,
                                           const std::vector<BackupFile>& files) {
    // Declared before the zip handle, so that it is destroyed after it.
    ArchiveOutput output(target);
    zip_error_t error;
    zip_error_init(&error);
    auto* destination = output.source(&error);
    ZipHandle zip(destination == nullptr ? nullptr
                                          : zip_open_from_source(destination, ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) {
        // zip_open_from_source takes the source over only when it succeeds.
        if (destination != nullptr) zip_source_free(destination);
        // The text is copied into the failure before zip_error_fini, which may free it.
        auto failure = fs::file_error("cannot write", target, zip_error_strerror(&error));
        zip_error_fini(&error);
        return failure;
    }
    zip_error_fini(&error);
    // The buffer source reads the manifest in place; it outlives zip_close.
    auto added = add_deflated(zip.get(), kManifestName,
                              zip_source_buffer(zip.get(), manifest.data(), manifest.size(), 0), target);
    if (!added) return make_error(added.error());
    if (!files.empty() && zip_dir_add(zip.get(), kAssetFolder, ZIP_FL_ENC_UTF_8) < 0)
        return fs::file_error("cannot write", target, zip_reason(zip.get()));
    for (const auto& file : files) {
        // A device or a FIFO could be read forever; only regular files are stored.
        std::error_code status_error;
        const auto status = std::filesystem::status(file.source, status_error);
        if (status_error) return fs::file_error("cannot read", file.source, status_error);
        if (!std::filesystem::is_regular_file(status)) return fs::file_error("cannot read", file.source, fs::kNotRegularFile);
        // Start 0 and length -1 take the whole file.
        auto* source = zip_source_file(zip.get(), file.source.c_str(), 0, -1);
        if (source == nullptr) return fs::file_error("cannot read", file.source, zip_reason(zip.get()));
        added = add_deflated(zip.get(), file.name, source, target);
        if (!added) return make_error(added.error());
    }
    // A failed zip_close leaves the archive open, so the handle still has it to discard.
    if (zip_close(zip.get()) != 0) return fs::file_error("cannot write", target, zip_reason(zip.get()));
    (void)zip.release();  // zip_close freed it
    std::error_code size_error;
    const auto size = std::filesystem::file_size(target, size_error);
    if (size_error) return fs::file_error("cannot read", target, size_error);
    return static_cast<std::uint64_t>(size);
}

}  // namespace papyra::services::archive
