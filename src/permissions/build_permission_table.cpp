#include "permissions/build_permission_table.hpp"

#include "permissions/main_window_grants.hpp"
#include "permissions/service_manifests.hpp"

namespace papyra {

PermissionTable build_permission_table(TargetPlatform platform) {
    PermissionTable table;
    table.manifests.emplace(kAppManifestKey, app_acl_manifest());
    table.manifests.merge(service_manifests());
    const auto grants = main_window_grants();
    resolve_grants(table, grants, kMainWindowLabel, platform);
    table.has_app_manifest = table.manifests.contains(std::string(kAppManifestKey));
    return table;
}

}  // namespace papyra
