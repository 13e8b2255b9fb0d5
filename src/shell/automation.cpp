/*
 * Finds out whether the test build was started for automation, and connects WebKit's automation
 * session to the existing web view.
 */
#include "shell/automation.hpp"

#include <fstream>
#include <iterator>
#include <string>

namespace papyra::shell {

bool automation_requested() {
#if PAPYRA_AUTOMATION
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    const std::string arguments{std::istreambuf_iterator<char>(cmdline), {}};
    // Arguments in this file each end in a NUL byte. The length 13 covers the 12 characters and
    // that NUL, so "--automation-x" does not match.
    return arguments.find(std::string("--automation\0", 13)) != std::string::npos;
#else
    return false;
#endif
}

void allow_automation(WebKitWebContext* context, WebKitWebView* view) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
                         // The view is handed on as the signal data, so a session asking for a new
                         // web view gets the existing one.
                         g_signal_connect(session, "create-web-view",
                                          G_CALLBACK(+[](WebKitAutomationSession*, gpointer web_view) {
                                              return static_cast<WebKitWebView*>(web_view);
                                          }),
                                          data);
                     }),
                     view);
}

}  // namespace papyra::shell
