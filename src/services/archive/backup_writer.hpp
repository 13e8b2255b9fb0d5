// Writes a backup archive: "manifest.json" first, then the folder entry
// "assets/" and every stored file under its archive name, all deflated.
//
// libzip writes the archive in pieces into an unnamed file in the target's
// folder that takes the target's name only once all of it is written
// (ArchiveOutput), so a failed or killed backup leaves no partial archive and
// never replaces an older one. Stored files are read one at a time in pieces,
// archives past 4 GiB get ZIP64 records, and memory stays at libzip's fixed
// buffers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace papyra::services::archive {

struct BackupFile {
    std::filesystem::path source;  // checked and resolved
    std::string name;              // "assets/00000.png"
};

// The archive's size in bytes. Failures read "cannot write <target>: …" or
// "cannot read <source>: …".
Result<std::uint64_t> write_backup_archive(const std::filesystem::path& target, const std::string& manifest,
                                           const std::vector<BackupFile>& files);

}  // namespace papyra::services::archive
