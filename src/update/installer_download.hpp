// `download_update_installer`: streams the installer to
// <temporary folder>/papyra-updates/<installer_file_name> and reports the
// bytes written as "update-download-progress" events: the first chunk at
// once, then at most one event per 120 ms, and a final one at the end.
// Whatever was written stays on disk after a failure; the file never carries
// an execute permission here (only a verified launch grants one).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.hpp"

namespace papyra::update {

inline constexpr char kDownloadProgressEvent[] = "update-download-progress";

// {"downloaded": n, "total": n | null}
nlohmann::json download_progress(std::uint64_t downloaded, std::optional<std::uint64_t> total);

using EmitProgress = std::function<void(const nlohmann::json& payload)>;

// The full path of the saved file, or one of the fixed failure texts.
Result<std::string> download_installer(const std::string& url, const std::string& version,
                                       const std::filesystem::path& temporary_folder, const EmitProgress& emit,
                                       std::stop_token stop);

}  // namespace papyra::update
