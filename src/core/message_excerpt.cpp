/*
 * Shortens long UTF-8 text by bytes while keeping the characters at both cuts whole.
 */
#include "core/message_excerpt.hpp"

#include <cstddef>

namespace papyra {
namespace {

constexpr std::size_t kWhole = 240;
constexpr std::size_t kEachEnd = 100;

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string message_excerpt(std::string_view text) {
    if (text.size() <= kWhole) return std::string(text);
    // The cuts only move outwards: with a three-byte character at bytes 99 to 101, `head` falls
    // back from 100 to 99.
    std::size_t head = kEachEnd;
    while (head > 0 && is_continuation(text[head])) --head;
    std::size_t tail = text.size() - kEachEnd;
    while (tail < text.size() && is_continuation(text[tail])) ++tail;
    return std::string(text.substr(0, head)) + "…" + std::string(text.substr(tail));
}

}  // namespace papyra
