#include "permissions/call_scope.hpp"

#include <algorithm>
#include <string>

namespace papyra::ipc {

CallScope::CallScope(const PermissionTable& table, std::string_view service_key, const SelectedGrants& grants,
                     const platform::BaseDirectories& directories) {
    if (const auto global = table.global_scopes.find(service_key); global != table.global_scopes.end()) {
        add(global->second, directories);
    }
    for (const auto* grant : grants) {
        if (!grant->scope_id) continue;
        if (const auto scope = table.command_scopes.find(*grant->scope_id); scope != table.command_scopes.end()) {
            add(scope->second, directories);
        }
    }
}

void CallScope::add(const ScopeRules& rules, const platform::BaseDirectories& directories) {
    auto add_entries = [&directories](const std::vector<ScopeEntry>& entries, std::vector<PathPattern>& paths,
                                      std::vector<WildcardPattern>& urls) {
        for (const auto& entry : entries) {
            if (entry.kind == ScopeEntry::Kind::Path) {
                paths.emplace_back(entry.pattern, directories);
            } else {
                urls.emplace_back(entry.pattern);
            }
        }
    };
    add_entries(rules.allow, allowed_paths_, allowed_urls_);
    add_entries(rules.deny, denied_paths_, denied_urls_);
}

std::optional<std::filesystem::path> CallScope::permit_path(std::string_view path) const {
    const auto normal = normalise_scope_path(path);
    if (!normal) return std::nullopt;
    auto matches = [&normal](const PathPattern& pattern) { return pattern.matches(*normal); };
    if (std::ranges::any_of(denied_paths_, matches)) return std::nullopt;
    if (!std::ranges::any_of(allowed_paths_, matches)) return std::nullopt;
    return normal->path();
}

bool CallScope::permits_url(std::string_view url) const {
    auto matches = [url](const WildcardPattern& pattern) { return pattern.matches(url); };
    return !std::ranges::any_of(denied_urls_, matches) && std::ranges::any_of(allowed_urls_, matches);
}

Result<std::filesystem::path> check_fs_path(const CallScope& scope, std::string_view path) {
    if (auto permitted = scope.permit_path(path)) return std::move(*permitted);
    return make_error("forbidden path: " + std::string(path));
}

Result<std::filesystem::path> check_open_path(const CallScope& scope, std::string_view path,
                                              std::optional<std::string_view> program) {
    if (auto permitted = scope.permit_path(path)) return std::move(*permitted);
    auto message = "Not allowed to open path " + std::string(path);
    if (program) message += " with " + std::string(*program);
    return make_error(std::move(message));
}

}  // namespace papyra::ipc
