// The scope of one file-system or opener call: the global scope of the
// service joined with the command scopes of the grants that admitted the
// call. A path is refused when a deny pattern matches it, else allowed when
// an allow pattern does; only "path" entries count for paths and only "url"
// entries for URLs.
//
// URL patterns are plain globs over the whole URL text: "*" matches any run
// of characters, "/" included, and "?" one character; letters match exactly.
// That is all "https://*" or "mailto:*" need.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "permissions/path_pattern.hpp"
#include "permissions/path_rules.hpp"
#include "permissions/permission_check.hpp"
#include "permissions/permission_table.hpp"
#include "platform/base_directory.hpp"

namespace papyra::ipc {

class CallScope {
public:
    // `service_key` names the global scope: "fs" or "opener".
    CallScope(const PermissionTable& table, std::string_view service_key, const SelectedGrants& grants,
              const platform::BaseDirectories& directories);

    // The path as written and as reached, or nothing when it is refused.
    std::optional<CheckedPath> permit_path(std::string_view path, FinalLink final_link = FinalLink::Follow) const;
    bool permits_url(std::string_view url) const;

private:
    void add(const ScopeRules& rules, const platform::BaseDirectories& directories);

    PathRules paths_;
    std::vector<WildcardPattern> allowed_urls_;
    std::vector<WildcardPattern> denied_urls_;
};

// File-system services: the path to act on, or "forbidden path: <path>".
Result<CheckedPath> check_fs_path(const CallScope& scope, std::string_view path,
                                  FinalLink final_link = FinalLink::Follow);

// The opener: the path to open, or "Not allowed to open path <path>", with
// " with <program>" when the call named a program.
Result<std::filesystem::path> check_open_path(const CallScope& scope, std::string_view path,
                                              std::optional<std::string_view> program);

}  // namespace papyra::ipc
