// WebKitWebDriver drives the test build of the program. Only that build
// (compiled with PAPYRA_AUTOMATION=1) reads its "--automation" switch; the
// shipped program never allows automation.
#pragma once

#include <webkit2/webkit2.h>

namespace papyra::shell {

bool automation_requested();

// Lets the driver's session take the one web view of the window.
void allow_automation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace papyra::shell
