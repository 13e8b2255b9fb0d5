// The dialog, opener and SQL services' manifests. The file system's is big
// enough for a file of its own.
#include "permissions/command_permissions.hpp"
#include "permissions/service_manifests.hpp"

namespace papyra {

PermissionManifest dialog_manifest() {
    auto manifest = command_manifest({"message", "open", "save"}, {"allow-message", "allow-save", "allow-open"});
    // Ask and confirm dialogs are message dialogs with two buttons.
    for (const auto kind : {"ask", "confirm"}) {
        put(manifest, allowing(command_permission_identifier("allow", kind), {"message"}));
        put(manifest, denying(command_permission_identifier("deny", kind), {"message"}));
    }
    return manifest;
}

PermissionManifest opener_manifest() {
    auto manifest = command_manifest({"open_path", "open_url", "reveal_item_in_dir"},
                                     {"allow-open-url", "allow-reveal-item-in-dir", "allow-default-urls"});
    auto default_urls = allowing("allow-default-urls", {});
    default_urls.scope_allow = {ScopeEntry::url("mailto:*"), ScopeEntry::url("tel:*"), ScopeEntry::url("http://*"),
                                ScopeEntry::url("https://*")};
    put(manifest, std::move(default_urls));
    return manifest;
}

PermissionManifest sql_manifest() {
    return command_manifest({"close", "execute", "load", "select"}, {"allow-close", "allow-load", "allow-select"});
}

}  // namespace papyra
