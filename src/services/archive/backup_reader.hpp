// Reads a backup archive, or a zip archive another tool made of one: entries
// compressed or stored, with or without folder entries, data descriptors,
// ZIP64 records, "manifest.json" anywhere. Entries are found by name through
// the central directory, a backslash in a name read as "/" (old Windows tools
// write "assets\00000.png"); names are only keys, never made into paths.
//
// An entry is inflated in pieces and checked as it comes: its size against
// the size the archive declares and against a cap, counted while inflating,
// and at its end its CRC-32. Nothing of a damaged or capped entry is passed
// on beyond the piece that showed the fault. Failures are Chinese reasons of
// our own ("manifest.json 已损坏（校验和不符）"); libzip's English text
// appears only in brackets after them, for the rare kinds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/result.hpp"
#include "services/archive/zip_handles.hpp"

namespace papyra::services::archive {

inline constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
inline constexpr std::uint64_t kManifestSizeCap = 64 * kMiB;

// The most an entry may inflate to, and how a failure names it right after
// "解压后超过": " 64 MiB", "剩余磁盘空间".
struct SizeCap {
    std::uint64_t bytes;
    std::string label;
};

class BackupReader {
public:
    using Sink = std::function<Result<void>(std::span<const char>)>;

    static Result<BackupReader> open(const std::filesystem::path& path);

    // The file entry of that name, backslashes read as "/"; the first of
    // several that read alike.
    std::optional<std::uint64_t> find(std::string_view name) const;

    // Passes the entry's bytes to `sink` in pieces; fails before inflating
    // when the archive records a size beyond `cap`, once more than that
    // comes out, or when the bytes are not those the archive recorded.
    // `name` is what failures call the entry.
    Result<void> extract(std::uint64_t index, std::string_view name, const SizeCap& cap, const Sink& sink) const;

    // The text of "manifest.json", nothing when the archive has none.
    Result<std::optional<std::string>> manifest() const;

private:
    explicit BackupReader(ZipHandle zip);

    ZipHandle zip_;
    std::unordered_map<std::string, std::uint64_t> files_;
};

}  // namespace papyra::services::archive
