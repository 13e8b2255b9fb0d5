/*
 * Turns the page's JSON target into an EventTarget and matches an event's target against a
 * listener's.
 */
#include "services/event/event_target.hpp"

#include <array>
#include <algorithm>
#include <string_view>

#include "ipc/call_arguments.hpp"

namespace papyra::services {

Result<EventTarget> parse_event_target(const nlohmann::json& value) {
    auto invalid = [] {
        return make_error(ipc::invalid_argument(
            "target", R"({"kind": "Any"} or {"kind": "Window", "Webview" or "WebviewWindow", "label": text})"));
    };
    if (!value.is_object()) return invalid();
    const auto* kind = ipc::string_argument(value, "kind");
    if (kind == nullptr) return invalid();
    // A label sent along with "Any" is ignored.
    if (*kind == "Any") return EventTarget{};

    constexpr std::array<std::string_view, 3> kLabelledKinds{"Window", "Webview", "WebviewWindow"};
    if (std::ranges::find(kLabelledKinds, *kind) == kLabelledKinds.end()) return invalid();
    const auto* label = ipc::string_argument(value, "label");
    if (label == nullptr) return invalid();
    return EventTarget{*label};
}

bool reaches(const EventTarget& event, const EventTarget& listener) {
    // The two absence tests come first, so the labels are read only when both exist. "main"
    // reaches "main" and a listener without a label, but not "other".
    return !event.label || !listener.label || *event.label == *listener.label;
}

}  // namespace papyra::services
