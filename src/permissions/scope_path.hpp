// A path as the scope tests see it: absolute, with "/" and "\" both taken as
// separators, repeated separators collapsed and "." and ".." resolved
// without looking at the disk. So "$APPDATA/../x" is outside "$APPDATA/**".
// A service acts on this normalised form, not on the text it was given, so
// that what was checked is what the system opens.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace papyra::ipc {

struct ScopePath {
    std::vector<std::string> components;  // below the root

    std::filesystem::path path() const;
};

// Nothing for a text that names no file: empty, or holding a NUL character,
// which the system would cut the path at after the test saw all of it. A
// relative text is taken from the current folder.
std::optional<ScopePath> normalise_scope_path(std::string_view text);

// Appends the components of `text` split at "/" and "\", skipping empty ones.
void split_path_components(std::string_view text, std::vector<std::string>& out);

}  // namespace papyra::ipc
