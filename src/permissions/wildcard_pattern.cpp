/*
 * Splits a glob into runs at each "*" once, so that matching only walks the runs. "?" stays in its
 * run as a character and gets its meaning during matching.
 */
#include "permissions/wildcard_pattern.hpp"

#include "permissions/ascii.hpp"
#include "permissions/star_match.hpp"

namespace papyra {

WildcardPattern::WildcardPattern(std::string text, LetterCase letter_case)
    : text_(std::move(text)), letter_case_(letter_case), runs_(1) {
    // Reads the member, as the parameter has been moved from. "a*b" gives the runs "a" and "b",
    // while "*" gives two empty runs, which match even an empty text.
    for (const char c : text_) {
        if (c == '*') {
            runs_.emplace_back();
        } else {
            runs_.back().push_back(c);
        }
    }
}

bool WildcardPattern::matches(std::string_view subject) const {
    const bool ignore_case = letter_case_ == LetterCase::IgnoreAscii;
    return star_match(runs_, subject, [ignore_case](char pattern, char c) {
        if (pattern == '?') return true;
        return ignore_case ? ascii_lower(pattern) == ascii_lower(c) : pattern == c;
    });
}

}  // namespace papyra
