/*
 * Gathers the service manifests into one table by adding six entries to the core ones; emplace
 * would keep an entry already there under the same key.
 */
#include "permissions/service_manifests.hpp"

namespace papyra {

TextMap<PermissionManifest> service_manifests() {
    auto manifests = core_manifests();
    manifests.emplace("archive", archive_manifest());
    manifests.emplace("dialog", dialog_manifest());
    manifests.emplace("fs", fs_manifest());
    manifests.emplace("opener", opener_manifest());
    manifests.emplace("sql", sql_manifest());
    manifests.emplace("stored-files", stored_files_manifest());
    return manifests;
}

}  // namespace papyra
