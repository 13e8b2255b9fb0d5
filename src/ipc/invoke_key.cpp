#include "ipc/invoke_key.hpp"

#include <array>
#include <cstdio>
#include <stdexcept>

#include <openssl/rand.h>

namespace papyra::ipc {

std::string generate_invoke_key() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes for the invoke key");
    }
    std::string key;
    key.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        key += hex;
    }
    return key;
}

}  // namespace papyra::ipc
