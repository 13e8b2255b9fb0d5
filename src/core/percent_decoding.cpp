/*
 * Decodes percent escapes in a single pass, strictly or leniently, with both forms sharing one
 * test of what counts as an escape. The strict form gives up at the first bad escape, while the
 * lenient one copies the "%" and goes on.
 */
#include "core/percent_decoding.hpp"

namespace papyra {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte an escape at `at` stands for, or nothing when it is no escape.
std::optional<char> escape_at(std::string_view text, std::size_t at) {
    // Both digits must lie inside the text, so a trailing "%4" is no escape.
    if (text[at] != '%' || at + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[at + 1]);
    const int low = hex_value(text[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%2F" gives 2 * 16 + 15 = 47, the slash.
    return static_cast<char>(high * 16 + low);
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            plain += text[i];
            continue;
        }
        const auto byte = escape_at(text, i);
        if (!byte || *byte == '\0') return std::nullopt;
        plain += *byte;
        // The loop's own step passes the third character. Decoded bytes are not looked at again,
        // so "%2525" becomes "%25".
        i += 2;
    }
    return plain;
}

std::string percent_decode_leniently(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unlike the strict form, this lets "%00" through as a zero byte.
        if (const auto byte = escape_at(text, i)) {
            plain += *byte;
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

}  // namespace papyra
