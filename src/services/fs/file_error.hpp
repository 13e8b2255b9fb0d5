// The texts of the file-system service's failures: what was being done, the
// path it was done to, and why ("cannot read /a/b.png: No such file or
// directory"). The interface shows them after its own prefix
// ("无法读取文件：…"), so they name the file but say nothing more.
#pragma once

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/message_excerpt.hpp"
#include "core/result.hpp"

namespace papyra::services::fs {

inline Error file_error(std::string_view action, const std::filesystem::path& path, std::string_view reason) {
    return make_error(std::string(action) + " " + message_excerpt(path.string()) + ": " + std::string(reason));
}

inline Error file_error(std::string_view action, const std::filesystem::path& path, const std::error_code& code) {
    return file_error(action, path, code.message());
}

// By default from the errno that a failed system call left.
inline Error file_errno(std::string_view action, const std::filesystem::path& path, int code = errno) {
    return file_error(action, path, std::error_code(code, std::system_category()));
}

inline constexpr char kNotRegularFile[] = "not a regular file";

}  // namespace papyra::services::fs
