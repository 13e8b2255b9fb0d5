/*
 * Reduces path text to one normal form in normalize(), on which the operations that build or take
 * apart a path rest. join() and resolve() glue their segments together in join_onto() and
 * normalise the result once at the end; dirname(), basename() and extname() first ask last_name()
 * whether the normal form ends in a real name. No state is kept between calls, and the current
 * folder is read just when resolve() finds no absolute segment.
 */
#include "services/path/path_text.hpp"

#include <filesystem>
#include <system_error>

#include "core/message_excerpt.hpp"

namespace papyra::services::path {
namespace fs = std::filesystem;

namespace {

// lexically_normal keeps a trailing "/" ("a/b/" stays so, "a/." becomes "a/").
std::string without_trailing_separator(std::string text) {
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string join_onto(std::string base, const std::vector<std::string>& segments) {
    for (const auto& segment : segments) {
        if (segment.empty()) continue;
        // No "/" goes before the first text, so "" and "a" give "a", not the absolute "/a". A
        // segment's own leading "/" merely doubles the separator: "a" and "/b" make "a//b", which
        // normalize() folds to "a/b".
        if (!base.empty()) base += '/';
        base += segment;
    }
    return normalize(base);
}

// The last component of the normal form, or nothing when it ends in no name.
std::optional<fs::path> last_name(std::string_view path) {
    // Normalising first lets "a/b/.." answer with "a"; the raw text would end in ".." and be
    // refused.
    const fs::path normal(normalize(path));
    auto name = normal.filename();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

Error no_name(std::string_view path) { return make_error("path has no file name: " + message_excerpt(path)); }

}  // namespace

std::string normalize(std::string_view path) {
    auto normal = without_trailing_separator(fs::path(path).lexically_normal().string());
    return normal.empty() ? "." : normal;
}

std::string join(const std::vector<std::string>& segments) { return join_onto("", segments); }

Result<std::string> resolve(const std::vector<std::string>& segments) {
    // `start` ends just after the last absolute segment, or at 0 when none is.
    std::size_t start = segments.size();
    while (start > 0 && !is_absolute(segments[start - 1])) --start;
    // For {"a", "/b", "c"} the scan stops at start = 2: "/b" is the base, `rest` holds "c", and
    // the result is "/b/c".
    const std::vector<std::string> rest(segments.begin() + static_cast<std::ptrdiff_t>(start), segments.end());
    if (start > 0) return join_onto(segments[start - 1], rest);

    std::error_code error;
    const auto current = fs::current_path(error);
    if (error) return make_error("the current folder is unknown: " + error.message());
    return join_onto(current.string(), rest);
}

bool is_absolute(std::string_view path) { return fs::path(path).is_absolute(); }

Result<std::string> dirname(std::string_view path) {
    if (!last_name(path)) return make_error("path has no parent folder: " + message_excerpt(path));
    const auto parent = fs::path(normalize(path)).parent_path().string();
    return parent.empty() ? "." : parent;
}

Result<std::string> basename(std::string_view path, std::optional<std::string_view> extension) {
    const auto name = last_name(path);
    if (!name) return no_name(path);
    auto text = name->string();
    if (extension && !extension->empty()) {
        const auto dotted = extension->starts_with('.') ? std::string(*extension) : "." + std::string(*extension);
        // The whole name is never taken away: ".bashrc" without "bashrc" stays.
        if (text.size() > dotted.size() && text.ends_with(dotted)) text.resize(text.size() - dotted.size());
    }
    return text;
}

Result<std::string> extname(std::string_view path) {
    const auto name = last_name(path);
    if (!name) return no_name(path);
    const auto extension = name->extension().string();
    // "a." yields "." and ".bashrc" yields "", so both fall below 2; "a.tar.gz" yields ".gz" and
    // so "gz".
    if (extension.size() < 2) return make_error("path has no extension: " + message_excerpt(path));
    return extension.substr(1);
}

}  // namespace papyra::services::path
