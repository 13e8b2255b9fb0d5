// Trimming as the page means it: every Unicode white-space character counts
// (a no-break space pasted around a path as much as a tab), not only ASCII.
#pragma once

#include <string_view>

namespace papyra::update {

// `text` (UTF-8) without its leading and trailing white space.
std::string_view trim_white_space(std::string_view text);

}  // namespace papyra::update
