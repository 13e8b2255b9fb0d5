// A small scanner rather than an HTML parser: the pages are the build's own
// output, and only raw-text elements matter here, whose content ends at the
// first "</script" or "</style" whatever it contains.
#include "tools/asset_table_generator/inline_blocks.hpp"

#include <algorithm>
#include <cctype>

namespace papyra::generator {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string lower(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// The start tag's attribute names, lower case, reading from just after the
// tag name; `at` is left on the closing ">" (or the end of the text).
std::vector<std::string> attribute_names(std::string_view lowered, std::size_t& at) {
    std::vector<std::string> names;
    while (at < lowered.size() && lowered[at] != '>') {
        if (is_space(lowered[at]) || lowered[at] == '/') {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < lowered.size() && !is_space(lowered[at]) && lowered[at] != '=' && lowered[at] != '>' &&
               lowered[at] != '/') {
            ++at;
        }
        names.emplace_back(lowered.substr(start, at - start));
        while (at < lowered.size() && is_space(lowered[at])) ++at;
        if (at >= lowered.size() || lowered[at] != '=') continue;
        ++at;
        while (at < lowered.size() && is_space(lowered[at])) ++at;
        if (at < lowered.size() && (lowered[at] == '"' || lowered[at] == '\'')) {
            const auto close = lowered.find(lowered[at], at + 1);
            at = close == std::string_view::npos ? lowered.size() : close + 1;
        } else {
            while (at < lowered.size() && !is_space(lowered[at]) && lowered[at] != '>') ++at;
        }
    }
    return names;
}

// The raw-text element starting at `at` ("<script" or "<style"), if any.
std::string_view raw_text_element(std::string_view lowered, std::size_t at) {
    for (std::string_view name : {std::string_view("script"), std::string_view("style")}) {
        const std::size_t after = at + 1 + name.size();
        if (lowered.substr(at + 1, name.size()) != name || after >= lowered.size()) continue;
        const char next = lowered[after];
        if (is_space(next) || next == '>' || next == '/') return name;
    }
    return {};
}

}  // namespace

std::vector<std::string> inline_script_and_style_contents(std::string_view html) {
    const std::string lowered = lower(html);
    std::vector<std::string> contents;
    std::size_t at = lowered.find('<');
    while (at != std::string::npos) {
        if (lowered.compare(at, 4, "<!--") == 0) {
            const auto close = lowered.find("-->", at + 4);
            if (close == std::string::npos) break;
            at = lowered.find('<', close + 3);
            continue;
        }
        const std::string_view name = raw_text_element(lowered, at);
        if (name.empty()) {
            at = lowered.find('<', at + 1);
            continue;
        }
        std::size_t tag_end = at + 1 + name.size();
        const auto names = attribute_names(lowered, tag_end);
        if (tag_end >= lowered.size()) break;
        const std::size_t content_start = tag_end + 1;
        const auto close = lowered.find("</" + std::string(name), content_start);
        const std::size_t content_end = close == std::string::npos ? lowered.size() : close;
        const bool has_src = name == "script" && std::find(names.begin(), names.end(), "src") != names.end();
        if (!has_src) contents.emplace_back(html.substr(content_start, content_end - content_start));
        if (close == std::string::npos) break;
        at = lowered.find('<', close + 2);
    }
    return contents;
}

}  // namespace papyra::generator
