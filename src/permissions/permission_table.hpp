// The permission tables: which IPC commands the page may call, from which
// window and origin, and on which paths and URLs the file-system and opener
// commands may act. Built once with the application context and read-only
// afterwards; the window shell checks every call against them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "permissions/wildcard_pattern.hpp"

namespace papyra {

// Text-keyed tables, ordered by the keys' bytes; looked up without copying.
template <class Value>
using TextMap = std::map<std::string, Value, std::less<>>;

// The systems a permission can be limited to.
enum class TargetPlatform { Linux, Windows };

// The system this program is built for; the tables follow it.
#ifdef _WIN32
inline constexpr TargetPlatform kBuildPlatform = TargetPlatform::Windows;
#else
inline constexpr TargetPlatform kBuildPlatform = TargetPlatform::Linux;
#endif

// One member of a scope list: a path pattern ({"path": …}) or a URL pattern
// ({"url": …}).
struct ScopeEntry {
    enum class Kind { Path, Url };

    Kind kind = Kind::Path;
    std::string pattern;

    static ScopeEntry path(std::string pattern) { return {Kind::Path, std::move(pattern)}; }
    static ScopeEntry url(std::string pattern) { return {Kind::Url, std::move(pattern)}; }

    bool operator==(const ScopeEntry&) const = default;
};

struct ScopeRules {
    std::vector<ScopeEntry> allow;
    std::vector<ScopeEntry> deny;

    bool operator==(const ScopeRules&) const = default;
};

struct Permission {
    std::string identifier;
    std::optional<std::string> description;
    std::vector<std::string> commands_allowed;  // bare names: "read_file"
    std::vector<std::string> commands_denied;
    std::optional<std::vector<ScopeEntry>> scope_allow;
    std::optional<std::vector<ScopeEntry>> scope_deny;
    std::optional<std::vector<TargetPlatform>> platforms;  // absent: every system
    std::optional<std::uint64_t> version;
};

// Members name permissions or sets of the same manifest, or, written as
// "<manifest key>:<identifier>", those of another manifest.
struct PermissionSet {
    std::string identifier;
    std::string description;
    std::vector<std::string> members;
};

struct PermissionManifest {
    std::optional<PermissionSet> default_set;
    TextMap<Permission> permissions;
    TextMap<PermissionSet> permission_sets;
    std::optional<nlohmann::json> global_scope_schema;
};

// Calls from pages of the application's own origin.
struct LocalContext {
    bool operator==(const LocalContext&) const = default;
};

// Calls from other pages whose URL matches one of the patterns.
struct RemoteContext {
    std::vector<WildcardPattern> urls;

    bool operator==(const RemoteContext&) const = default;
};

using GrantContext = std::variant<LocalContext, RemoteContext>;

// One allowance of a command. The label patterns are compiled here, when the
// table is built, so a check only runs the matchers.
struct CommandGrant {
    std::optional<std::uint64_t> scope_id;  // key of PermissionTable::command_scopes
    std::vector<WildcardPattern> windows;
    std::vector<WildcardPattern> webviews;
    GrantContext context = LocalContext{};

    bool operator==(const CommandGrant&) const = default;
};

using CommandGrants = TextMap<std::vector<CommandGrant>>;

struct PermissionTable {
    TextMap<PermissionManifest> manifests;
    CommandGrants allowed_commands;  // command key → its grants
    CommandGrants denied_commands;
    std::map<std::uint64_t, ScopeRules> command_scopes;
    TextMap<ScopeRules> global_scopes;  // service key ("fs") → rules
    bool has_app_manifest = false;
};

}  // namespace papyra
