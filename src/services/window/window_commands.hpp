// The window commands' wire forms, read into plain commands. Set-up commands
// carry `value`: a boolean, null, or a size {"Logical": {width, height}} or
// {"Physical": {width, height}}; queries carry nothing but the label.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "services/window/window_control.hpp"

namespace papyra::services {

// Nothing when the command is not one the service builds.
std::optional<Result<WindowCommand>> parse_window_command(std::string_view command, const nlohmann::json& args);

}  // namespace papyra::services
