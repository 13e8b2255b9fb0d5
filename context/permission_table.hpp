#pragma once

namespace papyra {

struct PermissionTable {};

}  // namespace papyra
