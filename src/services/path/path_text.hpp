// The path service's text operations. They never look at the disk: a path is
// text split at "/" (the only separator on Linux; "\" is an ordinary
// character of a name).
//
// A normal path has no repeated "/", no "." component and no ".." after a
// name, and no "/" at the end unless it is the root; a relative path that
// climbs above its start keeps its leading "..". The empty text stands for
// the current folder and normalises to ".".
//
// Joining takes every segment relative to the one before it, so a segment
// with a leading "/" does not throw the earlier ones away: a Markdown file's
// reference "/img/a.png" joined to the file's folder names a file below that
// folder. Resolving is the operation where an absolute segment starts afresh.
//
// The name operations (dirname, basename, extname) work on the normal form, so
// "a/b/" and "a//b" give the same answers as "a/b". A path that ends in no
// name (the root, ".", a run of "..") has neither a folder nor a name, and
// that is an error rather than an answer that names a different folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace papyra::services::path {

std::string normalize(std::string_view path);

// The segments one below the other, empty ones skipped, normalised; "." for
// none.
std::string join(const std::vector<std::string>& segments);

// The absolute normal path the segments name when taken from the current
// folder, each absolute segment starting again from the root.
Result<std::string> resolve(const std::vector<std::string>& segments);

bool is_absolute(std::string_view path);

// The folder holding the last component: "." for a single relative name.
Result<std::string> dirname(std::string_view path);

// The last component, without "." + `extension` (given with or without its
// dot, so "tar.gz" works too) when the name ends in it after some other text.
Result<std::string> basename(std::string_view path, std::optional<std::string_view> extension);

// The text after the last "." of the last component, without the dot. A name
// whose only dot leads it (".bashrc") or ends it ("a.") has none: an error.
Result<std::string> extname(std::string_view path);

}  // namespace papyra::services::path
