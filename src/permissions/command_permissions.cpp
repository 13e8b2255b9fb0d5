#include "permissions/command_permissions.hpp"

#include <algorithm>

namespace papyra {

std::string command_permission_identifier(std::string_view prefix, std::string_view command) {
    std::string identifier(prefix);
    identifier += '-';
    identifier += command;
    std::ranges::replace(identifier, '_', '-');
    return identifier;
}

Permission allowing(std::string identifier, Names commands) {
    Permission permission;
    permission.identifier = std::move(identifier);
    permission.commands_allowed = std::move(commands);
    return permission;
}

Permission denying(std::string identifier, Names commands) {
    Permission permission;
    permission.identifier = std::move(identifier);
    permission.commands_denied = std::move(commands);
    return permission;
}

PermissionSet permission_set(std::string identifier, Names members) {
    return PermissionSet{std::move(identifier), "", std::move(members)};
}

void put(PermissionManifest& manifest, Permission permission) {
    auto key = permission.identifier;
    manifest.permissions.insert_or_assign(std::move(key), std::move(permission));
}

PermissionManifest command_manifest(std::initializer_list<std::string_view> commands, Names default_members) {
    PermissionManifest manifest;
    for (const auto command : commands) {
        put(manifest, allowing(command_permission_identifier("allow", command), {std::string(command)}));
        put(manifest, denying(command_permission_identifier("deny", command), {std::string(command)}));
    }
    manifest.default_set = permission_set("default", std::move(default_members));
    return manifest;
}

}  // namespace papyra
