/*
 * Turns bytes into Base64 text and back through OpenSSL's block coder, and folds text to lower
 * case one byte at a time.
 */
#include "stream_codec.hpp"

#include <algorithm>
#include <cctype>

#include <openssl/evp.h>

namespace papyra::testing {

std::string base64_encode(const ipc::Bytes& bytes) {
    // Every three input bytes, or a last partial group, make four characters: 4 bytes give 4 * ((4
    // + 2) / 3) = 8. EVP_EncodeBlock also writes a closing NUL, which lands on the string's own
    // terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<ipc::Bytes> base64_decode(std::string_view text) {
    // EVP_DecodeBlock takes whole groups of four characters only.
    if (text.size() % 4 != 0) return std::nullopt;
    ipc::Bytes bytes(3 * (text.size() / 4));
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as data; take it off again.
    std::size_t size = static_cast<std::size_t>(written);
    // For "QQ==" three bytes are reported and two '=' come off, which leaves one.
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) --size;
    bytes.resize(size);
    return bytes;
}

std::string lower_case(std::string text) {
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace papyra::testing
