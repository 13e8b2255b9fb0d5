// JSON from outside the host (the page's messages, a request's headers, a
// test's lines) is refused when nested deeper than kMaxJsonDepth. Copying,
// printing and comparing a value recurse once per level, so a value nested
// 100,000 deep overflows the stack wherever it goes next; nothing the
// interface sends comes near the limit (page documents travel as text).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace papyra::ipc {

inline constexpr std::size_t kMaxJsonDepth = 512;

// "JSON nested deeper than 512 levels"
std::string too_deep_message();

struct DepthLimitedJson {
    // The parts nested too deeply are left out while the text is read, so
    // the shallow parts (a message's key) can still be looked at.
    nlohmann::json value;
    bool too_deep = false;
};

// Nothing when `text` is not one JSON value.
std::optional<DepthLimitedJson> parse_depth_limited(std::string_view text);

// For values that reach a service by another way than a decoder; measured
// without recursing.
bool nested_too_deeply(const nlohmann::json& value);

}  // namespace papyra::ipc
