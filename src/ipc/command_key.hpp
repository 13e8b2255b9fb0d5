// Command keys: "plugin:<service>|<command>" for service commands, the bare
// name for the program's own commands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace papyra::ipc {

struct ServiceCommand {
    std::string service;  // "sql"
    std::string command;  // "select"
};

// The service and command of a "plugin:" key; nothing for a bare command.
// A "plugin:" key without "|" or with an empty part is malformed and yields
// an empty service, which no service is registered under.
std::optional<ServiceCommand> parse_service_command(std::string_view command_key);

}  // namespace papyra::ipc
