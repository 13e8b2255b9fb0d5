/*
 * Keeps JSON to kMaxJsonDepth levels in two ways that share one bound: while text is read, by
 * dropping what opens too deep, and on a built value, by walking it with a list of its own instead
 * of recursion.
 */
#include "ipc/json_depth.hpp"

#include <vector>

namespace papyra::ipc {

using nlohmann::json;

std::string too_deep_message() { return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"; }

std::optional<DepthLimitedJson> parse_depth_limited(std::string_view text) {
    DepthLimitedJson parsed;
    // nlohmann's reader keeps its own stack; only what it builds recurses
    // later. Dropping an object or array as it starts skips all of it.
    auto within_limit = [&parsed](int depth, json::parse_event_t event, json&) {
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        // The outermost value has depth 0 here, so depth 512 is the 513th level and the first one
        // dropped.
        if (opens && static_cast<std::size_t>(depth) >= kMaxJsonDepth) {
            parsed.too_deep = true;
            return false;
        }
        return true;
    };
    parsed.value = json::parse(text, within_limit, false);
    // With exceptions turned off, a syntax error shows as a discarded value.
    if (parsed.value.is_discarded() && !parsed.too_deep) return std::nullopt;
    return parsed;
}

bool nested_too_deeply(const json& value) {
    struct Level {
        const json* value;
        std::size_t depth;
    };
    // Depth counts from 1 here, hence > below where the reader uses >=.
    std::vector<Level> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) continue;
        if (depth > kMaxJsonDepth) return true;
        for (const auto& child : *current) pending.push_back({&child, depth + 1});
    }
    return false;
}

}  // namespace papyra::ipc
