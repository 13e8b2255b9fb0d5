/*
 * Turns a folder name, page id and file name into a path below the application data folder. The
 * text checks come first, so nothing is created on disk for a malformed request. The page folder
 * is then made and resolved, because only an existing path can be resolved, and links show up only
 * in the resolved form.
 */
#include "services/stored_files/page_file_target.hpp"

#include <algorithm>
#include <string>
#include <system_error>

namespace papyra::services::stored_files {
namespace {

namespace fs = std::filesystem;

bool is_ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A page id is one path segment of the ids the page store makes: no
// separator, no NUL, never "." or "..".
bool is_page_id(std::string_view id) {
    if (id.empty() || id.size() > 255 || id == "." || id == "..") return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

// "<letters, digits, '-'>.<lower-case letters and digits>".
bool is_stored_name(std::string_view name) {
    // Splitting at the last dot leaves earlier ones in the stem, where they are refused: "a.b.png"
    // fails on the stem "a.b", while "a-1.png" passes.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size() || name.size() > 255) return false;
    const auto stem = name.substr(0, dot);
    const auto extension = name.substr(dot + 1);
    return std::all_of(stem.begin(), stem.end(), [](char c) { return is_ascii_alnum(c) || c == '-'; }) &&
           std::all_of(extension.begin(), extension.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

bool lies_below(const fs::path& path, const fs::path& folder) {
    // Compares whole path components, not characters, so "/data/page-old" is not below
    // "/data/page". The folder itself does not count either, as nothing of the path is left over.
    const auto [stop, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return stop == folder.end() && rest != path.end();
}

}  // namespace

Result<fs::path> page_file_target(const fs::path& app_data, std::string_view folder, std::string_view page_id,
                                  std::string_view name) {
    if (folder != kImageFolder && folder != kAttachmentFolder) return make_error("unknown stored-file folder");
    if (!is_page_id(page_id)) return make_error("invalid page id");
    if (!is_stored_name(name)) return make_error("invalid stored file name");
    const auto page_folder = app_data / folder / fs::path(std::string(page_id));
    std::error_code error;
    fs::create_directories(page_folder, error);
    if (error) return make_error("cannot make " + page_folder.string() + ": " + error.message());
    // A page folder that is a link to elsewhere is not written through.
    const auto reached = fs::canonical(page_folder, error);
    // Both sides are resolved, so an application data folder reached through a link still matches.
    // This call overwrites the error of the one before, but a failed resolve gives an empty path,
    // which lies_below() refuses.
    const auto data_root = fs::canonical(app_data, error);
    if (error || !lies_below(reached, data_root / folder)) {
        return make_error("the page folder is outside the application data folder: " + page_folder.string());
    }
    return page_folder / fs::path(std::string(name));
}

}  // namespace papyra::services::stored_files
