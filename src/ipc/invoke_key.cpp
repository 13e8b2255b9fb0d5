#include "ipc/invoke_key.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace papyra::ipc {

// The kernel's random source: the keys are made at start, and OpenSSL's
// generator would set up its providers (and touch most of its code) first.
std::string generate_invoke_key() {
    std::array<unsigned char, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const auto got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw std::runtime_error("no random bytes for the invoke key");
        filled += static_cast<std::size_t>(got);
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
