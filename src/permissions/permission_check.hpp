// The check the window shell makes for every IPC call before it reaches a
// service or the program's command handler: may this page in this window
// call this command? The invoke key is checked before, by the shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "permissions/permission_table.hpp"

namespace papyra::ipc {

// Where the calling page was loaded from.
struct CallOrigin {
    std::optional<std::string> remote_url;  // absent for the application's own pages

    static CallOrigin local() { return {}; }
    static CallOrigin remote(std::string url) { return {std::move(url)}; }
    // Local exactly when the URL is one of the application's own pages.
    static CallOrigin of_page(std::string_view url);
};

// The grants that admitted a call. They point into the table, which lives as
// long as the process; the scope of a call is computed from them.
using SelectedGrants = std::vector<const CommandGrant*>;

// The grants that admit the call, or the refusal the page sees:
// "Command <key> not allowed by ACL". Without the program's own manifest,
// bare commands pass unchecked with no grants.
Result<SelectedGrants> check_call(const PermissionTable& table, std::string_view command_key,
                                  std::string_view window_label, std::string_view webview_label,
                                  const CallOrigin& origin);

}  // namespace papyra::ipc
