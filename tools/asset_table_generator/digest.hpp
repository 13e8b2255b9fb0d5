// SHA-256 digests: the content security policy's hash sources, and the
// names under which compressed files are stored for the assembler.
#pragma once

#include <string>

#include "tools/asset_table_generator/files.hpp"

namespace papyra::generator {

// "'sha256-" + Base64 of the digest + "'".
std::string csp_hash_source(std::span<const std::uint8_t> bytes);

// The digest as lower-case hex.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

}  // namespace papyra::generator
