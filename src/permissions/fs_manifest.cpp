// The file-system service's manifest: the allow/deny pair per command, the
// grouped read and write permissions, three scope-only permissions per
// folder and six sets per folder that pair a group with a folder scope.
#include <array>
#include <span>

#include "permissions/command_permissions.hpp"
#include "permissions/service_manifests.hpp"

namespace papyra {
namespace {

struct Folder {
    std::string_view name;
    std::span<const std::string_view> variables;
};

constexpr std::array<std::string_view, 5> kAppFolders{"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE",
                                                      "$APPLOG"};
struct OneFolder {
    std::string_view name;
    std::string_view variable;
};

constexpr std::array<OneFolder, 24> kOneFolders{{
    {"appcache", "$APPCACHE"}, {"appconfig", "$APPCONFIG"}, {"appdata", "$APPDATA"},
    {"applocaldata", "$APPLOCALDATA"}, {"applog", "$APPLOG"}, {"audio", "$AUDIO"},
    {"cache", "$CACHE"}, {"config", "$CONFIG"}, {"data", "$DATA"},
    {"desktop", "$DESKTOP"}, {"document", "$DOCUMENT"}, {"download", "$DOWNLOAD"},
    {"exe", "$EXE"}, {"font", "$FONT"}, {"home", "$HOME"},
    {"localdata", "$LOCALDATA"}, {"log", "$LOG"}, {"picture", "$PICTURE"},
    {"public", "$PUBLIC"}, {"resource", "$RESOURCE"}, {"runtime", "$RUNTIME"},
    {"temp", "$TEMP"}, {"template", "$TEMPLATE"}, {"video", "$VIDEO"},
}};

std::vector<Folder> folders() {
    std::vector<Folder> all{{"app", kAppFolders}};
    for (const auto& folder : kOneFolders) all.push_back({folder.name, std::span(&folder.variable, 1)});
    return all;
}

// A permission with no commands whose allow list is, for each variable V in
// turn, V followed by V + each suffix.
Permission folder_scope(std::string identifier, const Folder& folder,
                        std::initializer_list<std::string_view> suffixes) {
    auto permission = allowing(std::move(identifier), {});
    std::vector<ScopeEntry> allow;
    for (const auto variable : folder.variables) {
        allow.push_back(ScopeEntry::path(std::string(variable)));
        for (const auto suffix : suffixes) {
            allow.push_back(ScopeEntry::path(std::string(variable) + std::string(suffix)));
        }
    }
    permission.scope_allow = std::move(allow);
    return permission;
}

// A folder's "/**" reaches only what is below it, so each guarded folder is
// denied alone too: else removing it whole would pass the deny.
Permission webview_data_deny(std::string identifier, TargetPlatform platform, Names patterns) {
    auto permission = allowing(std::move(identifier), {});
    std::vector<ScopeEntry> deny;
    for (auto& pattern : patterns) {
        if (pattern.ends_with("/**")) deny.push_back(ScopeEntry::path(pattern.substr(0, pattern.size() - 3)));
        deny.push_back(ScopeEntry::path(std::move(pattern)));
    }
    permission.scope_deny = std::move(deny);
    permission.platforms = std::vector<TargetPlatform>{platform};
    return permission;
}

void add_groups(PermissionManifest& manifest) {
    put(manifest, allowing("allow-read-text-file-lines", {"read_text_file_lines", "read_text_file_lines_next"}));
    put(manifest, allowing("allow-write-file", {"write_file", "open", "write"}));
    put(manifest, allowing("read-all", {"read_dir", "read_file", "read", "open", "read_text_file",
                                        "read_text_file_lines", "read_text_file_lines_next", "seek", "stat", "lstat",
                                        "fstat", "exists", "watch", "unwatch"}));
    put(manifest, allowing("read-dirs", {"read_dir", "stat", "lstat", "fstat", "exists"}));
    put(manifest, allowing("read-files", {"read_file", "read", "open", "read_text_file", "read_text_file_lines",
                                          "read_text_file_lines_next", "seek", "stat", "lstat", "fstat", "exists"}));
    put(manifest, allowing("read-meta", {"read_dir", "stat", "lstat", "fstat", "exists", "size"}));
    const Names write_files{"create", "copy_file", "remove", "rename", "truncate",
                            "ftruncate", "write", "write_file", "write_text_file"};
    auto write_all = write_files;
    write_all.insert(write_all.begin(), "mkdir");
    put(manifest, allowing("write-all", std::move(write_all)));
    put(manifest, allowing("write-files", write_files));
    put(manifest, allowing("scope", {}));
}

void add_webview_data_denies(PermissionManifest& manifest) {
    put(manifest, webview_data_deny("deny-webview-data-windows", TargetPlatform::Windows,
                                    {"$APPLOCALDATA/EBWebView/**"}));
    put(manifest, webview_data_deny("deny-webview-data-linux", TargetPlatform::Linux,
                                    {"$APPLOCALDATA/CacheStorage/**", "$APPLOCALDATA/cookies",
                                     "$APPLOCALDATA/hsts-storage.sqlite", "$APPLOCALDATA/serviceworkers/**",
                                     "$APPLOCALDATA/WebKitCache/**", "$APPLOCALDATA/databases/**",
                                     "$APPLOCALDATA/localstorage/**", "$APPLOCALDATA/mediakeys/**",
                                     "$APPLOCALDATA/storage/**"}));
}

void add_folder(PermissionManifest& manifest, const Folder& folder) {
    const std::string scope = "scope-" + std::string(folder.name);
    put(manifest, folder_scope(scope, folder, {"/*"}));
    put(manifest, folder_scope(scope + "-index", folder, {}));
    put(manifest, folder_scope(scope + "-recursive", folder, {"/**"}));

    struct Kind {
        std::string_view suffix;
        std::string_view group;
        std::string_view scope_suffix;
    };
    constexpr std::array<Kind, 6> kKinds{{{"meta", "read-meta", "-index"},
                                          {"meta-recursive", "read-meta", "-recursive"},
                                          {"read", "read-all", ""},
                                          {"read-recursive", "read-all", "-recursive"},
                                          {"write", "write-all", ""},
                                          {"write-recursive", "write-all", "-recursive"}}};
    for (const auto& kind : kKinds) {
        auto identifier = "allow-" + std::string(folder.name) + "-" + std::string(kind.suffix);
        auto set = permission_set(identifier, {std::string(kind.group), scope + std::string(kind.scope_suffix)});
        manifest.permission_sets.emplace(std::move(identifier), std::move(set));
    }
}

void add_app_sets(PermissionManifest& manifest) {
    for (auto set : {permission_set("create-app-specific-dirs", {"allow-mkdir", "scope-app-index"}),
                     permission_set("read-app-specific-dirs-recursive",
                                    {"allow-read-dir", "allow-read-file", "allow-read-text-file",
                                     "allow-read-text-file-lines", "allow-read-text-file-lines-next", "allow-exists",
                                     "scope-app-recursive"}),
                     permission_set("deny-default", {"deny-webview-data-linux", "deny-webview-data-windows"})}) {
        auto identifier = set.identifier;
        manifest.permission_sets.emplace(std::move(identifier), std::move(set));
    }
}

}  // namespace

PermissionManifest fs_manifest() {
    auto manifest = command_manifest(
        {"copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open", "read", "read_dir",
         "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next", "remove", "rename",
         "seek", "size", "start_accessing_security_scoped_resource", "stat", "stop_accessing_security_scoped_resource",
         "truncate", "unwatch", "watch", "write", "write_file", "write_text_file"},
        {"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"});
    // The groups replace the plain "allow-" permissions of two commands.
    add_groups(manifest);
    add_webview_data_denies(manifest);
    for (const auto& folder : folders()) add_folder(manifest, folder);
    add_app_sets(manifest);
    return manifest;
}

}  // namespace papyra
