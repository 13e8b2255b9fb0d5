// A compiled simple glob over one text: "*" matches any run of characters,
// "?" exactly one (one byte: the patterns of these tables are ASCII). Used for
// window and web view labels, page URLs and URL scopes, and for single path
// components, where nothing separates the text any further.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace papyra {

enum class LetterCase { Exact, IgnoreAscii };

class WildcardPattern {
public:
    explicit WildcardPattern(std::string text, LetterCase letter_case = LetterCase::Exact);

    const std::string& text() const { return text_; }
    bool matches(std::string_view subject) const;

    bool operator==(const WildcardPattern& other) const {
        return text_ == other.text_ && letter_case_ == other.letter_case_;
    }

private:
    std::string text_;
    LetterCase letter_case_;
    std::vector<std::vector<char>> runs_;  // the text split at each "*"
};

}  // namespace papyra
