#include "permissions/command_permissions.hpp"
#include "permissions/service_manifests.hpp"

namespace papyra {

PermissionManifest app_acl_manifest() {
    PermissionManifest manifest;
    for (const auto command : {"download_update_installer", "fetch_text_url", "launch_update_installer"}) {
        put(manifest, allowing(command_permission_identifier("allow", command), {command}));
    }
    return manifest;
}

}  // namespace papyra
