// The permission manifests the tables carry: the program's own and one per
// service the window shell offers the page.
#pragma once

#include <string>
#include <string_view>

#include "permissions/permission_table.hpp"

namespace papyra {

inline constexpr std::string_view kAppManifestKey = "__app-acl__";

// The program's own commands.
PermissionManifest app_acl_manifest();

// The shell's built-in services under "core:<service>", and "core", whose
// default set names their default sets.
TextMap<PermissionManifest> core_manifests();

PermissionManifest archive_manifest();
PermissionManifest dialog_manifest();
PermissionManifest fs_manifest();
PermissionManifest opener_manifest();
PermissionManifest sql_manifest();
PermissionManifest stored_files_manifest();

// All fifteen service manifests by key.
TextMap<PermissionManifest> service_manifests();

}  // namespace papyra
