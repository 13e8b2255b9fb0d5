#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ipc/invoke.hpp"

namespace papyra::testing {

std::string base64_encode(const ipc::Bytes& bytes);
// Nothing for text that is not Base64.
std::optional<ipc::Bytes> base64_decode(std::string_view text);
std::string lower_case(std::string text);

}  // namespace papyra::testing
