// Who an event is for, or whom a listener listens as: anyone, or the window
// or web view of one label. Window and web view labels share one name space
// here (the program's one window holds its one view, both "main"), so a
// target is matched by its label alone.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.hpp"

namespace papyra::services {

struct EventTarget {
    std::optional<std::string> label;  // absent: any target
};

// {"kind": "Any"}, or {"kind": "Window" | "Webview" | "WebviewWindow", "label": text}.
Result<EventTarget> parse_event_target(const nlohmann::json& value);

// An event for anyone reaches every listener; an event for one label reaches
// the listeners of that label and those that listen as anyone.
bool reaches(const EventTarget& event, const EventTarget& listener);

}  // namespace papyra::services
