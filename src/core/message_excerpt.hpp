// Error texts name the path or address they concern, and that text comes
// from the caller: a megabyte-long path must not come back as a megabyte of
// message (nor be written to the console that way). A long text is kept to
// its start and end, joined by "…".
#pragma once

#include <string>
#include <string_view>

namespace papyra {

// Up to 240 bytes the text itself; longer, its first and last 100 bytes or
// less (never a character cut in two) around "…".
std::string message_excerpt(std::string_view text);

}  // namespace papyra
