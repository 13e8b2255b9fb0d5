// The digest recorded with every applied migration: SHA-384 of its text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace papyra::services::sql {

// 48 bytes.
Result<std::vector<std::uint8_t>> migration_checksum(std::string_view sql);

}  // namespace papyra::services::sql
