// Percent-decoding of URI paths and of the byte channel's path header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace papyra {

// Nothing when a "%" is not followed by two hex digits, or when the text
// holds "%00", which would cut a path short after the check saw all of it.
std::optional<std::string> percent_decode(std::string_view text);

// For addresses the page's own documents name: a "%" that is not followed
// by two hex digits stays as it is, as a browser's address bar would keep it.
std::string percent_decode_leniently(std::string_view text);

}  // namespace papyra
