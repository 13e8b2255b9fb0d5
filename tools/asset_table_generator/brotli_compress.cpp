#include "tools/asset_table_generator/brotli_compress.hpp"

#include <stdexcept>

#include <brotli/encode.h>

namespace papyra::generator {
namespace {

// The best quality costs seconds per megabyte; the few large files (the
// script bundle, the login background) get a quality that keeps a full
// build fast at a few per cent of size.
constexpr std::size_t kLargeFile = 1024 * 1024;
constexpr int kSmallFileQuality = BROTLI_MAX_QUALITY;
constexpr int kLargeFileQuality = 9;

}  // namespace

Bytes brotli_compress(std::span<const std::uint8_t> bytes) {
    const int quality = bytes.size() < kLargeFile ? kSmallFileQuality : kLargeFileQuality;
    Bytes compressed(BrotliEncoderMaxCompressedSize(bytes.size()));
    std::size_t size = compressed.size();
    if (compressed.empty() ||
        !BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_DEFAULT_MODE, bytes.size(), bytes.data(), &size,
                               compressed.data())) {
        throw std::runtime_error("brotli compression failed");
    }
    compressed.resize(size);
    return compressed;
}

}  // namespace papyra::generator
