// ASCII-only letter folding: path matching ignores the case of ASCII letters
// and nothing else, whatever the process locale says.
#pragma once

#include <algorithm>
#include <string_view>

namespace papyra {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

}  // namespace papyra
