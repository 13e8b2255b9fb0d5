/*
 * Writes a JSON string literal in one pass over the bytes, copying whole runs of ordinary text and
 * breaking a run just where an escape is due. Bytes from 0x80 up are checked as UTF-8 by
 * sequence_length() and stay in the run; the first malformed sequence discards what was written
 * and hands the whole text to the JSON library.
 */
#include "services/sql/json_string.hpp"

#include <cstddef>

#include <nlohmann/json.hpp>

namespace papyra::services::sql {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at `at` (RFC 3629: no
// overlong forms, no surrogates, nothing past U+10FFFF), or 0.
std::size_t sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t left = text.size() - at;
    const unsigned char lead = byte(0);
    // Leads 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0, as does a
    // stray continuation byte. `left` is tested before any later byte is read, which keeps a
    // sequence cut off at the end of the text from reading past it.
    if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && continuation(byte(1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !continuation(byte(1)) || !continuation(byte(2))) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;
        if (lead == 0xED && byte(1) > 0x9F) return 0;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !continuation(byte(1)) || !continuation(byte(2)) || !continuation(byte(3))) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;
        if (lead == 0xF4 && byte(1) > 0x8F) return 0;
        return 4;
    }
    return 0;
}

const char* short_escape(unsigned char byte) {
    switch (byte) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

void append_escape(std::string& out, unsigned char byte) {
    if (const char* escape = short_escape(byte)) {
        out += escape;
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

}  // namespace

// `text` must not be a view into `out`, whose buffer may move as it grows.
void append_json_string(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.reserve(start + text.size() + 2);
    out += '"';
    std::size_t plain = 0;  // start of the run of bytes copied as they are
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) {
            const std::size_t length = sequence_length(text, at);
            if (length == 0) {
                // Rare: leave the replacement to the library so it stays exactly its own.
                out.resize(start);
                out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                return;
            }
            at += length;
        } else if (byte < 0x20 || byte == '"' || byte == '\\') {
            out.append(text, plain, at - plain);
            append_escape(out, byte);
            // The next run starts after the escaped byte. For a"b the quote at 1 flushes "a",
            // `plain` becomes 2, and the final append adds "b".
            plain = ++at;
        } else {
            ++at;
        }
    }
    out.append(text, plain, at - plain);
    out += '"';
}

}  // namespace papyra::services::sql
