/*
 * Reads typed values out of a command's JSON arguments; a missing key and a wrong type give the
 * same empty result, for which a caller can word an error here.
 */
#include "ipc/call_arguments.hpp"

namespace papyra::ipc {

const std::string* string_argument(const nlohmann::json& args, std::string_view key) {
    const auto found = args.find(key);
    if (found == args.end() || !found->is_string()) return nullptr;
    // Points into `args`, so it is valid only while that value lives unchanged.
    return &found->get_ref<const std::string&>();
}

std::optional<std::uint64_t> unsigned_argument(const nlohmann::json& args, std::string_view key) {
    const auto found = args.find(key);
    if (found == args.end()) return std::nullopt;
    if (found->is_number_unsigned()) return found->get<std::uint64_t>();
    // The library's parser stores 5 as unsigned, but a value built from a C++ int is signed, so
    // both are accepted; -1 and 5.0 are not.
    if (found->is_number_integer() && found->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(found->get<std::int64_t>());
    return std::nullopt;
}

std::string invalid_argument(std::string_view key, std::string_view expected) {
    return "invalid argument " + std::string(key) + ": expected " + std::string(expected);
}

}  // namespace papyra::ipc
