// A small asset table built by a test: its files are compressed with brotli
// here, the way the generator stores them, and the fixture owns every byte
// the table's views point at.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <brotli/encode.h>

#include "context/asset_table.hpp"

namespace papyra::testing {

inline std::vector<std::uint8_t> brotli(std::string_view text) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()));
    std::size_t size = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, text.size(),
                          reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
    out.resize(size);
    return out;
}

class CompressedTable {
public:
    CompressedTable(std::map<std::string, std::string> files, std::vector<std::string> script_hashes,
                    std::map<std::string, std::vector<std::string>> page_hashes)
        : script_hashes_(std::move(script_hashes)), page_hash_texts_(std::move(page_hashes)) {
        // std::map keeps the keys in the byte order the table needs.
        for (const auto& [key, text] : files) stored_.emplace(key, brotli(text));
        for (const auto& hash : script_hashes_) script_hash_views_.push_back(hash);
        for (const auto& [key, hashes] : page_hash_texts_) {
            page_hash_views_.emplace_back(hashes.begin(), hashes.end());
        }
        std::size_t i = 0;
        for (const auto& [key, hashes] : page_hash_texts_) page_hashes_.push_back({key, page_hash_views_[i++]});
    }
    CompressedTable(const CompressedTable&) = delete;
    CompressedTable& operator=(const CompressedTable&) = delete;

    // The stored stream of a file, for tests that damage it.
    std::vector<std::uint8_t>& stored(const std::string& key) { return stored_.at(key); }

    // A view of the current bytes: take it after damaging a file.
    AssetTable table() {
        entries_.clear();
        for (const auto& [key, data] : stored_) entries_.push_back({key, data});
        return AssetTable(entries_, script_hash_views_, page_hashes_);
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> stored_;
    std::vector<std::string> script_hashes_;
    std::vector<std::string_view> script_hash_views_;
    std::map<std::string, std::vector<std::string>> page_hash_texts_;
    std::vector<std::vector<std::string_view>> page_hash_views_;
    std::vector<PageHashes> page_hashes_;
    std::vector<AssetEntry> entries_;
};

}  // namespace papyra::testing
