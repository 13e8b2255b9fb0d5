#include "permissions/call_scope.hpp"

#include <algorithm>
#include <string>

#include "core/message_excerpt.hpp"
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
    for (const auto& entry : rules.allow) {
        if (entry.kind == ScopeEntry::Kind::Path) {
            paths_.allow(PathPattern(entry.pattern, directories));
        } else {
            allowed_urls_.emplace_back(entry.pattern);
        }
    }
    for (const auto& entry : rules.deny) {
        if (entry.kind == ScopeEntry::Kind::Path) {
            paths_.deny(PathPattern(entry.pattern, directories));
        } else {
            denied_urls_.emplace_back(entry.pattern);
        }
    }
}

std::optional<CheckedPath> CallScope::permit_path(std::string_view path, FinalLink final_link) const {
    return paths_.permit(path, final_link);
}

bool CallScope::permits_url(std::string_view url) const {
    auto matches = [url](const WildcardPattern& pattern) { return pattern.matches(url); };
    return !std::ranges::any_of(denied_urls_, matches) && std::ranges::any_of(allowed_urls_, matches);
}

Result<CheckedPath> check_fs_path(const CallScope& scope, std::string_view path, FinalLink final_link) {
    if (auto permitted = scope.permit_path(path, final_link)) return std::move(*permitted);
    return make_error("forbidden path: " + message_excerpt(path));
}

Result<std::filesystem::path> check_open_path(const CallScope& scope, std::string_view path,
                                              std::optional<std::string_view> program) {
    if (auto permitted = scope.permit_path(path)) return std::move(permitted->path);
    auto message = "Not allowed to open path " + message_excerpt(path);
    if (program) message += " with " + message_excerpt(*program);
    return make_error(std::move(message));
}

}  // namespace papyra::ipc
