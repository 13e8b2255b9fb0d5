// Arguments a call may leave out: a member that is absent or null counts as
// not given, one of the wrong type is an error worded like every other
// argument error ("invalid argument <key>: expected <what>").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.hpp"

namespace papyra::services {

// The member, or nothing when it is absent or null (or `object` is no object).
const nlohmann::json* given_member(const nlohmann::json& object, std::string_view key);

Result<std::optional<std::string>> optional_string(const nlohmann::json& object, std::string_view key,
                                                   std::string_view expected);
Result<bool> optional_bool(const nlohmann::json& object, std::string_view key, bool fallback);

}  // namespace papyra::services
