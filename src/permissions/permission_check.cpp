/*
 * Decides whether one call may go ahead by looking its command key up in the denied grants, then
 * in the allowed ones. Both passes test the caller's origin, but only the allowed pass also tests
 * labels. The result is the list of grants that fit, or a refusal when a denial applies or nothing
 * fits.
 */
#include "permissions/permission_check.hpp"

#include <algorithm>

#include "core/app_origin.hpp"

namespace papyra::ipc {
namespace {

// The two contexts exclude each other: a local grant never admits a remote page, and a remote
// grant never admits the application's own pages.
bool context_admits(const GrantContext& context, const CallOrigin& origin) {
    if (std::holds_alternative<LocalContext>(context)) return !origin.remote_url.has_value();
    if (!origin.remote_url) return false;
    const auto& urls = std::get<RemoteContext>(context).urls;
    return std::ranges::any_of(urls, [&](const WildcardPattern& url) { return url.matches(*origin.remote_url); });
}

// An empty list matches no label, so a grant with neither windows nor web views admits nothing.
bool any_matches(const std::vector<WildcardPattern>& patterns, std::string_view label) {
    return std::ranges::any_of(patterns, [label](const WildcardPattern& pattern) { return pattern.matches(label); });
}

const std::vector<CommandGrant>* grants_of(const CommandGrants& grants, std::string_view command_key) {
    const auto found = grants.find(command_key);
    return found == grants.end() ? nullptr : &found->second;
}

Error refusal(std::string_view command_key) {
    return make_error("Command " + std::string(command_key) + " not allowed by ACL");
}

}  // namespace

CallOrigin CallOrigin::of_page(std::string_view url) {
    return is_app_page_url(url) ? local() : remote(std::string(url));
}

Result<SelectedGrants> check_call(const PermissionTable& table, std::string_view command_key,
                                  std::string_view window_label, std::string_view webview_label,
                                  const CallOrigin& origin) {
    if (!command_key.starts_with("plugin:") && !table.has_app_manifest) return SelectedGrants{};

    // Window labels play no part in a denial.
    if (const auto* denied = grants_of(table.denied_commands, command_key)) {
        // One denial that fits the origin settles the call, however many grants allow it. A denial
        // for remote pages leaves local calls alone.
        const bool applies = std::ranges::any_of(
            *denied, [&](const CommandGrant& grant) { return context_admits(grant.context, origin); });
        if (applies) return refusal(command_key);
    }

    SelectedGrants selected;
    if (const auto* allowed = grants_of(table.allowed_commands, command_key)) {
        for (const auto& grant : *allowed) {
            if (!context_admits(grant.context, origin)) continue;
            // Either label is enough: a grant for the window "main" admits a web view in it under
            // another label.
            if (any_matches(grant.webviews, webview_label) || any_matches(grant.windows, window_label)) {
                selected.push_back(&grant);
            }
        }
    }
    if (selected.empty()) return refusal(command_key);
    return selected;
}

}  // namespace papyra::ipc
