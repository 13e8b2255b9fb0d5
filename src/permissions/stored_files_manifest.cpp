// The stored-files service's manifest: its two commands, allowed by default.
#include "permissions/command_permissions.hpp"
#include "permissions/service_manifests.hpp"

namespace papyra {

PermissionManifest stored_files_manifest() {
    return command_manifest({"store", "store_handed"}, {"allow-store", "allow-store-handed"});
}

}  // namespace papyra
