#include "permissions/grant_resolver.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "permissions/service_manifests.hpp"

namespace papyra {
namespace {

struct PermissionRef {
    std::string manifest_key;
    const Permission* permission;
};

// A qualified name splits at its last ":"; a bare one stays in `home`.
std::pair<std::string, std::string> split_identifier(std::string_view identifier, std::string_view home) {
    const auto colon = identifier.rfind(':');
    if (colon == std::string_view::npos) return {std::string(home), std::string(identifier)};
    return {std::string(identifier.substr(0, colon)), std::string(identifier.substr(colon + 1))};
}

class Expander {
public:
    explicit Expander(const TextMap<PermissionManifest>& manifests) : manifests_(manifests) {}

    void expand(const std::string& manifest_key, const std::string& name, std::vector<PermissionRef>& out) const {
        const auto manifest = manifests_.find(manifest_key);
        if (manifest == manifests_.end()) throw std::logic_error("no permission manifest " + manifest_key);
        if (name == "default" && manifest->second.default_set) {
            return expand_members(manifest_key, *manifest->second.default_set, out);
        }
        if (const auto permission = manifest->second.permissions.find(name);
            permission != manifest->second.permissions.end()) {
            out.push_back({manifest_key, &permission->second});
            return;
        }
        if (const auto set = manifest->second.permission_sets.find(name);
            set != manifest->second.permission_sets.end()) {
            return expand_members(manifest_key, set->second, out);
        }
        throw std::logic_error("no permission " + name + " in " + manifest_key);
    }

private:
    void expand_members(const std::string& manifest_key, const PermissionSet& set,
                        std::vector<PermissionRef>& out) const {
        for (const auto& member : set.members) {
            const auto [key, name] = split_identifier(member, manifest_key);
            expand(key, name, out);
        }
    }

    const TextMap<PermissionManifest>& manifests_;
};

// "core:window" serves the service "window".
std::string service_key(std::string_view manifest_key) {
    constexpr std::string_view kCore = "core:";
    if (manifest_key.starts_with(kCore)) manifest_key.remove_prefix(kCore.size());
    return std::string(manifest_key);
}

std::string command_key(std::string_view manifest_key, const std::string& command) {
    if (manifest_key == kAppManifestKey) return command;
    return "plugin:" + service_key(manifest_key) + "|" + command;
}

bool applies_to(const Permission& permission, TargetPlatform platform) {
    return !permission.platforms || std::ranges::find(*permission.platforms, platform) != permission.platforms->end();
}

// Joined without repeats: several granted scopes name the same folders.
void join(std::vector<ScopeEntry>& into, const std::optional<std::vector<ScopeEntry>>& entries) {
    if (!entries) return;
    for (const auto& entry : *entries) {
        if (std::ranges::find(into, entry) == into.end()) into.push_back(entry);
    }
}

}  // namespace

void resolve_grants(PermissionTable& table, std::span<const GrantEntry> entries, std::string_view window_label,
                    TargetPlatform platform) {
    const Expander expander(table.manifests);
    std::uint64_t next_scope_id = 1;
    for (const auto& entry : entries) {
        std::vector<PermissionRef> granted;
        const auto [manifest_key, name] = split_identifier(entry.identifier, kAppManifestKey);
        expander.expand(manifest_key, name, granted);

        std::optional<std::uint64_t> scope_id;
        if (entry.scope) {
            scope_id = next_scope_id++;
            table.command_scopes.emplace(*scope_id, *entry.scope);
        }
        const CommandGrant grant{scope_id, {WildcardPattern(std::string(window_label))}, {}, LocalContext{}};

        for (const auto& [key, permission] : granted) {
            if (!applies_to(*permission, platform)) continue;
            for (const auto& command : permission->commands_allowed) {
                table.allowed_commands[command_key(key, command)].push_back(grant);
            }
            for (const auto& command : permission->commands_denied) {
                table.denied_commands[command_key(key, command)].push_back(grant);
            }
            if (permission->commands_allowed.empty() && permission->commands_denied.empty()) {
                auto& rules = table.global_scopes[service_key(key)];
                join(rules.allow, permission->scope_allow);
                join(rules.deny, permission->scope_deny);
            }
        }
    }
}

}  // namespace papyra
