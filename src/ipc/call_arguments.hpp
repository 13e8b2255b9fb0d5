// Reading the arguments of a call. A missing key and a value of the wrong
// type are the same mistake to the caller, so both give nothing, and every
// service words the error the page sees in one way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace papyra::ipc {

// The text under `key`, or null when it is missing or not text.
const std::string* string_argument(const nlohmann::json& args, std::string_view key);

// The whole number under `key` when it is one from 0 up.
std::optional<std::uint64_t> unsigned_argument(const nlohmann::json& args, std::string_view key);

// "invalid argument <key>: expected <expected>"
std::string invalid_argument(std::string_view key, std::string_view expected);

}  // namespace papyra::ipc
