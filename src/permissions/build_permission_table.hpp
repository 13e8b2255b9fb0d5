#pragma once

#include "permissions/permission_table.hpp"

namespace papyra {

// The tables for the given system: permissions limited to other systems add
// nothing. The program uses kBuildPlatform.
PermissionTable build_permission_table(TargetPlatform platform);

}  // namespace papyra
