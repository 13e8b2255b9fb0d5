// Where libzip writes a new archive: a file without a name in the target's
// folder (O_TMPFILE), given the target's name only once all of it is on the
// disk, so that neither a failed nor a killed backup leaves any part of an
// archive behind, and an older archive under that name stays until the new
// one replaces it. File systems without unnamed files get a hidden
// temporary name beside the target instead, removed again on failure.
#pragma once

#include <filesystem>
#include <optional>

#include <zip.h>

#include "core/unique_fd.hpp"
#include "services/fs/replacement_file.hpp"

namespace papyra::services::archive {

class ArchiveOutput {
public:
    explicit ArchiveOutput(std::filesystem::path target);
    ~ArchiveOutput();
    ArchiveOutput(const ArchiveOutput&) = delete;
    ArchiveOutput& operator=(const ArchiveOutput&) = delete;

    // A libzip source over this output; it must not outlive the output.
    zip_source_t* source(zip_error_t* error);

private:
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t fail(int zip_code, int system_code = errno);
    bool begin();
    bool commit();
    int fd() const;

    std::filesystem::path target_;
    UniqueFd unnamed_;
    std::optional<fs::ReplacementFile> named_;
    zip_error_t error_;
};

}  // namespace papyra::services::archive
