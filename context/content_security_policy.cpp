/*
 * Adds a page's script hashes to the configured policy by taking the text apart and writing it out
 * again. split_policy makes one list of words per directive, the name first; the script-src list
 * is found or created and extended with the hashes, and join puts the directives back in their
 * order. Whitespace is normalised on the way, so the result can differ from the input even without
 * hashes.
 */
#include "context/content_security_policy.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace papyra {
namespace {

using Directive = std::vector<std::string>;  // the name, then its sources

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

Directive split_directive(std::string_view text) {
    Directive tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && is_space(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !is_space(text[at])) ++at;
        if (at > start) tokens.emplace_back(text.substr(start, at - start));
    }
    return tokens;
}

std::vector<Directive> split_policy(std::string_view policy) {
    std::vector<Directive> directives;
    while (!policy.empty()) {
        // The last directive may have no ";" after it: find then gives npos, and both minimums
        // keep the positions within the text.
        const auto end = std::min(policy.find(';'), policy.size());
        auto directive = split_directive(policy.substr(0, end));
        // Blank directives, as between two ";", are dropped here, which is what lets is_script_src
        // call front() unchecked.
        if (!directive.empty()) directives.push_back(std::move(directive));
        policy.remove_prefix(std::min(end + 1, policy.size()));
    }
    return directives;
}

// Directive names are ASCII case-insensitive.
bool is_script_src(const Directive& directive) {
    constexpr std::string_view kName = "script-src";
    const auto& name = directive.front();
    return std::equal(name.begin(), name.end(), kName.begin(), kName.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::string join(const std::vector<Directive>& directives) {
    std::string policy;
    for (const auto& directive : directives) {
        if (!policy.empty()) policy += "; ";
        for (std::size_t i = 0; i < directive.size(); ++i) {
            if (i > 0) policy += ' ';
            policy += directive[i];
        }
    }
    return policy;
}

}  // namespace

std::string page_content_security_policy(std::string_view configured_policy, std::span<const std::string> hashes) {
    auto directives = split_policy(configured_policy);
    auto script_src = std::find_if(directives.begin(), directives.end(), is_script_src);
    if (script_src == directives.end()) {
        // Once a script-src exists, browsers no longer fall back to default-src for scripts, so
        // 'self' must be named or the page's own script files would be blocked.
        directives.push_back({"script-src", "'self'"});
        // push_back may have moved the elements, so the iterator is taken anew.
        script_src = directives.end() - 1;
    }
    script_src->insert(script_src->end(), hashes.begin(), hashes.end());
    return join(directives);
}

}  // namespace papyra
