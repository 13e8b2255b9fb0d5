/*
 * Turns a dropped or pasted URI list into local paths, and those paths into file records for the
 * page. The two public functions are steps of one chain: the first only parses text, the second
 * opens each file for its size and type. Entries that do not qualify are skipped without an error,
 * so the result may be shorter than the input or empty.
 */
#include "services/fs/handed_files.hpp"

#include <cstdint>

#include <gio/gio.h>
#include <unistd.h>

#include "platform/glib_handle.hpp"
#include "services/fs/regular_file.hpp"

namespace papyra::services::fs {
namespace {

// The list is split at '\n', so a line ending in CRLF still carries its '\r' here.
std::string_view without_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

// What the type guess needs of the content: its first bytes.
constexpr std::size_t kGuessedHead = 4096;

std::string mime_type_of(const std::filesystem::path& path, int fd) {
    std::uint8_t head[kGuessedHead];
    // pread leaves the descriptor's offset alone. A failed read counts as zero bytes, which leaves
    // the guess to the name.
    const auto got = ::pread(fd, head, sizeof head, 0);
    const GCharPtr content_type(
        g_content_type_guess(path.filename().c_str(), head, got > 0 ? static_cast<gsize>(got) : 0, nullptr));
    const GCharPtr mime(content_type ? g_content_type_get_mime_type(content_type.get()) : nullptr);
    return mime ? std::string(mime.get()) : std::string("application/octet-stream");
}

}  // namespace

std::vector<std::filesystem::path> local_paths_in_uri_list(std::string_view list) {
    std::vector<std::filesystem::path> paths;
    while (!list.empty()) {
        const auto end = list.find('\n');
        const auto line = without_line_end(list.substr(0, end));
        // Without a further '\n' the line above took all the rest, and emptying the list ends the
        // loop.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;

        const std::string uri(line);
        char* host = nullptr;
        const GCharPtr file(g_filename_from_uri(uri.c_str(), &host, nullptr));
        const GCharPtr host_name(host);
        // A file on another machine is not a file this program can read.
        if (!file || (host_name && std::string_view(host_name.get()) != "localhost")) continue;
        paths.emplace_back(file.get());
    }
    return paths;
}

std::vector<HandedFile> find_handed_files(const std::vector<std::filesystem::path>& paths) {
    std::vector<HandedFile> files;
    for (const auto& path : paths) {
        // The user picked these files, wherever their links lead.
        std::error_code error;
        // canonical fails for a missing file or a dangling link, and the entry is skipped.
        const ipc::CheckedPath file{path, std::filesystem::canonical(path, error)};
        if (error) continue;
        const auto opened = open_regular_file(file);
        if (!opened) continue;
        // Name and type come from the path the user picked, the source from the resolved one: a
        // link "a.png" to "/x/1.png" is named "a.png" with the source "/x/1.png".
        files.push_back(HandedFile{path.filename().string(),
                                   mime_type_of(path, opened->fd.get()),
                                   {},
                                   file.target,
                                   static_cast<std::uint64_t>(opened->status.st_size)});
    }
    return files;
}

}  // namespace papyra::services::fs
