/*
 * Splits a command key at its first "|" into service and command, telling bare names apart from
 * malformed service keys.
 */
#include "ipc/command_key.hpp"

namespace papyra::ipc {

std::optional<ServiceCommand> parse_service_command(std::string_view command_key) {
    constexpr std::string_view kPrefix = "plugin:";
    if (!command_key.starts_with(kPrefix)) return std::nullopt;
    const auto rest = command_key.substr(kPrefix.size());
    const auto bar = rest.find('|');
    if (bar == std::string_view::npos || bar == 0 || bar + 1 == rest.size()) return ServiceCommand{};
    // "plugin:sql|select" leaves "sql|select", with the bar at 3.
    return ServiceCommand{std::string(rest.substr(0, bar)), std::string(rest.substr(bar + 1))};
}

}  // namespace papyra::ipc
