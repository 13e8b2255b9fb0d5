#include "tools/asset_table_generator/digest.hpp"

#include <array>
#include <stdexcept>

#include <openssl/evp.h>

namespace papyra::generator {
namespace {

using Digest = std::array<unsigned char, 32>;

Digest sha256(std::span<const std::uint8_t> bytes) {
    Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

}  // namespace

std::string csp_hash_source(std::span<const std::uint8_t> bytes) {
    const Digest digest = sha256(bytes);
    std::array<unsigned char, 4 * ((32 + 2) / 3) + 1> base64{};
    const int length = EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digest.size()));
    return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), static_cast<std::size_t>(length)) +
           "'";
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : sha256(bytes)) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}

}  // namespace papyra::generator
