// The building blocks the manifests are written in: the "allow-"/"deny-" pair
// every service command has, and permissions and sets from short lists.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "permissions/permission_table.hpp"

namespace papyra {

using Names = std::vector<std::string>;

// "allow-" or "deny-" followed by the command with each "_" turned into "-".
std::string command_permission_identifier(std::string_view prefix, std::string_view command);

Permission allowing(std::string identifier, Names commands);
Permission denying(std::string identifier, Names commands);
PermissionSet permission_set(std::string identifier, Names members);

// Adds the permission under its identifier, replacing one of the same name.
void put(PermissionManifest& manifest, Permission permission);

// A manifest with the allow/deny pair of every command and the default set.
PermissionManifest command_manifest(std::initializer_list<std::string_view> commands, Names default_members);

}  // namespace papyra
