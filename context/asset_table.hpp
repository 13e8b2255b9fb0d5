// The interface's files, compressed with brotli when the program is built and
// compiled into it. Nothing decompressed is kept: every lookup decodes the
// entry into a new buffer for the response that asked for it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace papyra {

struct AssetEntry {
    std::string_view key;  // "/index.html"
    std::span<const std::uint8_t> data;  // brotli stream
};

struct PageHashes {
    std::string_view key;  // an HTML entry
    std::span<const std::string_view> hashes;  // its own inline scripts and styles
};

class AssetTable {
public:
    AssetTable(std::span<const AssetEntry> entries, std::span<const std::string_view> csp_script_hashes,
               std::span<const PageHashes> page_hashes);

    // The decompressed bytes, or nothing for an unknown key or a stream that
    // does not decode completely. Keys compare byte for byte.
    std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

    // The script hashes for a page: the shell's start-up scripts, then the
    // page's own.
    std::vector<std::string> csp_hashes(std::string_view key) const;

    std::span<const AssetEntry> entries() const { return entries_; }

private:
    std::span<const AssetEntry> entries_;  // sorted by key
    std::span<const std::string_view> csp_script_hashes_;
    std::span<const PageHashes> page_hashes_;
};

// The table generated from the built interface; defined in generated code.
AssetTable embedded_asset_table();

}  // namespace papyra
