// The one way a page's call reaches the router, whichever half of the bridge
// carried it: the call runs as the main window's, from the address of the
// page that sent it, and its reply envelope comes back on the main thread.
#pragma once

#include <functional>
#include <string>

#include "ipc/invoke.hpp"
#include "shell/shell_state.hpp"

namespace papyra::shell {

// Gets the reply envelope on the GTK main thread, where WebKit may be touched.
using EnvelopeSink = std::function<void(const std::string& envelope)>;

// `call` needs only its command key and its arguments or body; `page` is the
// view the call came from.
void dispatch_page_call(Application::State& state, ipc::InvokeRequest call, WebKitWebView* page, EnvelopeSink deliver);

// The address a view shows; empty without a view or before it loads a page.
std::string page_address(WebKitWebView* view);

}  // namespace papyra::shell
