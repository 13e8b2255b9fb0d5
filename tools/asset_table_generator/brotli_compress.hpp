#pragma once

#include "tools/asset_table_generator/files.hpp"

namespace papyra::generator {

// One complete brotli stream of `bytes`.
Bytes brotli_compress(std::span<const std::uint8_t> bytes);

}  // namespace papyra::generator
