// The policy a served page gets: the configured policy with the page's
// script hashes added to its script-src.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace papyra {

// Directives are split on ";" and joined with "; ". Without a script-src the
// directive is created as "'self'" followed by the hashes; an existing one
// keeps its sources and gets the hashes after them.
std::string page_content_security_policy(std::string_view configured_policy, std::span<const std::string> hashes);

}  // namespace papyra
