// The backup archive service's manifest: the allow/deny pair of each command;
// its grants carry their own path scopes.
#include "permissions/command_permissions.hpp"
#include "permissions/service_manifests.hpp"

namespace papyra {

PermissionManifest archive_manifest() {
    return command_manifest({"finish_staging", "read_manifest", "readable_files", "record_moves", "recorded_staging",
                             "stage_entries", "write_backup"},
                            {});
}

}  // namespace papyra
