/*
 * Turns raw bytes into valid UTF-8 by copying valid runs whole and replacing bad bytes one at a
 * time, after dropping a leading byte-order mark from file contents.
 */
#include "services/fs/utf8_text.hpp"

#include <glib.h>

namespace papyra::services::fs {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string valid_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const gchar* end = nullptr;
        // Stops at the first invalid byte; it counts a NUL as one as well.
        if (g_utf8_validate_len(bytes.data(), bytes.size(), &end)) {
            text += bytes;
            break;
        }
        // For the bytes 'a', 0xFF, 'b' the valid run is 1 long: 'a' is copied, 0xFF becomes the
        // replacement, two bytes are removed, and the next round copies 'b'.
        const auto valid = static_cast<std::size_t>(end - bytes.data());
        text += bytes.substr(0, valid);
        text += bytes[valid] == '\0' ? std::string_view("\0", 1) : kReplacement;
        bytes.remove_prefix(valid + 1);
    }
    return text;
}

std::string text_from_file_bytes(const ipc::Bytes& bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return valid_utf8(text);
}

}  // namespace papyra::services::fs
