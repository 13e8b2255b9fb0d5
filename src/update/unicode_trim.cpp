/*
 * Trims by decoding one UTF-8 sequence at a time, first from the front and then from the back,
 * until one is not white space or not well formed. The result is a view into the caller's text,
 * which must outlive it.
 */
#include "update/unicode_trim.hpp"

#include <cstddef>
#include <cstdint>

namespace papyra::update {
namespace {

// The White_Space property of Unicode.
bool is_white_space(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    // A continuation byte or a lead of 0xF8 and above starts no sequence.
    return 0;
}

// The code point of the sequence at the start of `text`; false when it is
// not one whole sequence of the length its lead byte gives.
bool decode(std::string_view text, std::uint32_t& code_point) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(text.front()));
    if (length == 0 || length != text.size()) return false;
    // Indexed by sequence length; the first entry only fills the place of length 0.
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    code_point = static_cast<unsigned char>(text[0]) & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return false;
        // Each further byte adds six bits: C2 A0 starts as 2, then becomes 2 * 64 + 0x20 = 0xA0,
        // the no-break space.
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    return true;
}

std::size_t last_sequence_start(std::string_view text) {
    // Needs a non-empty text. The walk back passes at most three continuation bytes, since a
    // sequence has no more than four bytes.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return start;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    std::uint32_t c = 0;
    while (!text.empty()) {
        const std::size_t length = sequence_length(static_cast<unsigned char>(text.front()));
        if (length == 0 || length > text.size() || !decode(text.substr(0, length), c) || !is_white_space(c)) break;
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const std::size_t start = last_sequence_start(text);
        // `decode` wants the whole tail used up, so stray continuation bytes at the end stop the
        // trimming and are kept.
        if (!decode(text.substr(start), c) || !is_white_space(c)) break;
        text.remove_suffix(text.size() - start);
    }
    return text;
}

}  // namespace papyra::update
