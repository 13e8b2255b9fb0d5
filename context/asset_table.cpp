// Entries are sorted by key when the table is generated, so a lookup is a
// binary search with byte-wise comparison; the found entry is then decoded
// as one brotli stream, 4096 bytes in and out at a time.
#include "context/asset_table.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>

#include <brotli/decode.h>

namespace papyra {
namespace {

constexpr std::size_t kChunkSize = 4096;

struct DecoderFree {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using DecoderPtr = std::unique_ptr<BrotliDecoderState, DecoderFree>;

// Nothing unless the stream ends exactly where the data end: a stream cut
// short or followed by other bytes is not the file that was stored.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> stream) {
    DecoderPtr decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) throw std::bad_alloc();

    std::vector<std::uint8_t> output;
    std::array<std::uint8_t, kChunkSize> chunk{};
    std::size_t consumed = 0;
    const std::uint8_t* next_in = stream.data();
    std::size_t available_in = 0;
    for (;;) {
        if (available_in == 0 && consumed < stream.size()) {
            next_in = stream.data() + consumed;
            available_in = std::min(kChunkSize, stream.size() - consumed);
            consumed += available_in;
        }
        std::uint8_t* next_out = chunk.data();
        std::size_t available_out = chunk.size();
        const auto result =
            BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        output.insert(output.end(), chunk.data(), next_out);
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                if (available_in != 0 || consumed != stream.size()) return std::nullopt;
                return output;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
                if (consumed == stream.size()) return std::nullopt;
                break;
            case BROTLI_DECODER_RESULT_ERROR:
                return std::nullopt;
        }
    }
}

}  // namespace

AssetTable::AssetTable(std::span<const AssetEntry> entries, std::span<const std::string_view> csp_script_hashes,
                       std::span<const PageHashes> page_hashes)
    : entries_(entries), csp_script_hashes_(csp_script_hashes), page_hashes_(page_hashes) {}

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view key) const {
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), key,
                                        [](const AssetEntry& entry, std::string_view k) { return entry.key < k; });
    if (found == entries_.end() || found->key != key) return std::nullopt;
    return decompress(found->data);
}

std::vector<std::string> AssetTable::csp_hashes(std::string_view key) const {
    std::vector<std::string> hashes(csp_script_hashes_.begin(), csp_script_hashes_.end());
    const auto page = std::find_if(page_hashes_.begin(), page_hashes_.end(),
                                   [key](const PageHashes& candidate) { return candidate.key == key; });
    if (page != page_hashes_.end()) hashes.insert(hashes.end(), page->hashes.begin(), page->hashes.end());
    return hashes;
}

}  // namespace papyra
