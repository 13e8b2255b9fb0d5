/*
 * Builds the WebKitGTK view that shows the interface: a context with its storage folder and custom
 * schemes, a content manager with the page scripts and message handlers, and the signals that
 * limit navigation and empty the byte channel. Creating the view loads nothing. The caller must
 * store the returned view in the state before load_interface, which reads it from there. The state
 * is handed to long-lived callbacks by address, so it has to stay in place while the main loop
 * runs.
 */
#include "shell/web_view.hpp"

#include <chrono>
#include <string>

#include "context/page_scripts.hpp"
#include "core/app_origin.hpp"
#include "platform/glib_handle.hpp"
#include "shell/app_scheme.hpp"
#include "shell/asset_scheme.hpp"
#include "shell/automation.hpp"
#include "shell/ipc_scheme.hpp"
#include "shell/script_messages.hpp"

namespace papyra::shell {
namespace {

void replace_all(std::string& text, std::string_view placeholder, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the placeholder
    // cannot loop forever: replacing P by PP in "k=P;" writes at 2 and goes on at 4.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

std::string fill_placeholders(std::string_view source, const Application::State& state) {
    std::string script(source);
    // The settings must list at least one window, since front() on an empty list is undefined; its
    // label serves for both the window and the web view.
    const auto& label = state.context.settings.windows.front().label;
    replace_all(script, "__PAPYRA_INVOKE_KEY__", state.invoke_key);
    replace_all(script, "__PAPYRA_WINDOW_LABEL__", label);
    replace_all(script, "__PAPYRA_WEBVIEW_LABEL__", label);
    replace_all(script, "__PAPYRA_MEDIA_BASE__", media_base_url(state));
    return script;
}

// Only the top frame gets the bridge: a frame of another origin never sees
// the invoke key.
void add_page_scripts(WebKitUserContentManager* manager, const Application::State& state) {
    for (const auto& page_script : embedded_page_scripts()) {
        const auto source = fill_placeholders(page_script.source, state);
        // The handle drops our reference at the end of each round; the manager keeps its own.
        // Injection at document start puts the scripts ahead of the page's own.
        const Handle<WebKitUserScript, webkit_user_script_unref> script(
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
        webkit_user_content_manager_add_script(manager, script.get());
    }
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
    // A response decision is not a navigation decision, so the cast below is valid only past this
    // check. FALSE leaves the decision to WebKit's default handling.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // New windows never open; navigations stay on the interface's origin.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || uri == nullptr || !is_app_page_url(uri)) {
        // TRUE tells WebKit the decision has been made here, so its default handler does not run
        // after the ignore.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

GObjectPtr<WebKitWebContext> create_web_context(Application::State& state) {
    const auto data = state.directories.resolve(platform::BaseDirectory::AppLocalData);
    // If the folder cannot be resolved, the name stays empty and null is passed below, which
    // leaves WebKit its default directories.
    const std::string folder = data ? data->string() : std::string();
    auto manager = adopt(webkit_website_data_manager_new("base-data-directory", folder.empty() ? nullptr : folder.c_str(),
                                                         "base-cache-directory",
                                                         folder.empty() ? nullptr : folder.c_str(), nullptr));
    auto context = adopt(webkit_web_context_new_with_website_data_manager(manager.get()));

    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context.get());
    for (std::string_view scheme : {kAppScheme, kIpcScheme, kAssetScheme}) {
        // The C functions need a terminated string, which a string_view does not promise.
        const std::string name(scheme);
        // Secure keeps requests to these schemes from counting as mixed content; CORS-enabled lets
        // pages send them cross-origin requests under the usual CORS checks.
        webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
    }
    register_app_scheme(context.get(), state);
    register_ipc_scheme(context.get(), state);
    register_asset_scheme(context.get(), state);
    return context;
}

// Byte replies are fetched by the page that asked for them; once it is
// replaced or its process is gone nobody will, and the rest expire on a timer.
void drop_parked_bytes_with_the_page(WebKitWebView* view, ipc::ByteChannel& channel) {
    // Only the start of a load clears the channel; the later events of the same load must not, or
    // replies the new page has already asked for would be lost.
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                         if (event == WEBKIT_LOAD_STARTED) static_cast<ipc::ByteChannel*>(data)->clear();
                     }),
                     &channel);
    g_signal_connect(view, "web-process-terminated",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
                         static_cast<ipc::ByteChannel*>(data)->clear();
                     }),
                     &channel);
    // The cast drops fractions: a lifetime of 10 s would give a sweep every 3 s. An expired entry
    // can therefore outstay its lifetime by about one sweep interval.
    constexpr auto kSweep = std::chrono::duration_cast<std::chrono::seconds>(ipc::ByteChannel::kLifetime / 3);
    // The timer is not tied to the view and its id is not kept, so it runs as long as the main
    // loop does and the channel must live that long.
    g_timeout_add_seconds(static_cast<guint>(kSweep.count()), +[](gpointer data) -> gboolean {
        static_cast<ipc::ByteChannel*>(data)->drop_expired();
        return G_SOURCE_CONTINUE;
    }, &channel);
}

}  // namespace

void load_interface(Application::State& state) {
    // The window's url is taken as a path without a leading slash: "index.html" becomes the origin
    // followed by "/index.html".
    const auto uri = std::string(kAppOrigin) + "/" + state.context.settings.windows.front().url;
    webkit_web_view_load_uri(state.web_view, uri.c_str());
}

WebKitWebView* create_web_view(Application::State& state) {
    auto context = create_web_context(state);
    auto manager = adopt(webkit_user_content_manager_new());
    add_page_scripts(manager.get(), state);
    connect_script_messages(manager.get(), state);

    auto settings = adopt(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), state.automation);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), state.automation);
    webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
    webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);

    // The context, the content manager and the automation flag can be set only at construction,
    // hence g_object_new with properties. The new widget's reference is floating, for the
    // container that receives it to take.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager",
                                              manager.get(), "settings", settings.get(), "is-controlled-by-automation",
                                              state.automation ? TRUE : FALSE, nullptr));
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    drop_parked_bytes_with_the_page(view, state.byte_channel);
    if (state.automation) allow_automation(context.get(), view);
    // The view holds the context from here on; our reference is dropped.
    return view;
}

}  // namespace papyra::shell
