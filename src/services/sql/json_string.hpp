// JSON string literals written straight into text, exactly as the JSON
// library writes them: quotes, backslashes and control characters escaped,
// everything else (UTF-8 included) as it is.
#pragma once

#include <string>
#include <string_view>

namespace papyra::services::sql {

// Appends `text` as a quoted JSON string. Text that is not valid UTF-8 gets
// the library's own replacement of the bad bytes with U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace papyra::services::sql
