/*
 * Turns path text into a list of components below the root, and such a list back into a path.
 * Relative text gets the current folder's components in front before "." and ".." are resolved, so
 * ".." can climb out of that folder.
 */
#include "permissions/scope_path.hpp"

#include <system_error>

namespace papyra::ipc {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::filesystem::path ScopePath::path() const {
    std::string text;
    for (const auto& component : components) text += "/" + component;
    return text.empty() ? std::filesystem::path("/") : std::filesystem::path(text);
}

void split_path_components(std::string_view text, std::vector<std::string>& out) {
    std::size_t start = 0;
    // "a//b" gives a and b, as the empty piece between the separators is dropped. The last piece
    // moves start past the size, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !is_separator(text[end])) ++end;
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<ScopePath> normalise_scope_path(std::string_view text) {
    if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;

    std::vector<std::string> raw;
    if (!is_separator(text.front())) {
        std::error_code error;
        const auto current = std::filesystem::current_path(error);
        if (error) return std::nullopt;
        split_path_components(current.string(), raw);
    }
    split_path_components(text, raw);

    ScopePath normal;
    for (auto& component : raw) {
        if (component == ".") continue;
        if (component == "..") {
            // At the root ".." is dropped, so "/../a" becomes "/a"; "/a/./b/../c" becomes "/a/c".
            if (!normal.components.empty()) normal.components.pop_back();
            continue;
        }
        normal.components.push_back(std::move(component));
    }
    return normal;
}

}  // namespace papyra::ipc
