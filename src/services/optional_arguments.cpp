/*
 * Reads optional members of a JSON object, with given_member as the one place that decides whether
 * a value was given.
 */
#include "services/optional_arguments.hpp"

#include "ipc/call_arguments.hpp"

namespace papyra::services {

// The pointer leads into the object itself, so it is valid only while that object lives unchanged.
const nlohmann::json* given_member(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

// There are three outcomes: an error, an empty optional, or a string, which may itself be empty.
Result<std::optional<std::string>> optional_string(const nlohmann::json& object, std::string_view key,
                                                   std::string_view expected) {
    const auto* value = given_member(object, key);
    if (value == nullptr) return std::optional<std::string>();
    if (!value->is_string()) return make_error(ipc::invalid_argument(key, expected));
    return std::optional<std::string>(value->get<std::string>());
}

// The fallback stands in only for a value not given; 0 or "false" is an error.
Result<bool> optional_bool(const nlohmann::json& object, std::string_view key, bool fallback) {
    const auto* value = given_member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) return make_error(ipc::invalid_argument(key, "true or false"));
    return value->get<bool>();
}

}  // namespace papyra::services
