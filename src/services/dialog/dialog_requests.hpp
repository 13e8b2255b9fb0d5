// The dialog commands' wire forms, read into plain requests:
// "message" {message, title?, kind? ("info" | "warning" | "error"),
// buttons? {"OkCancelCustom": [OK label, Cancel label]}}, and "open" or
// "save" {options?: {title?, defaultPath?, filters? [{name, extensions}],
// multiple?, directory?}}.
#pragma once

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "services/dialog/native_dialogs.hpp"

namespace papyra::services {

Result<MessageRequest> parse_message_request(const nlohmann::json& args);
Result<FileRequest> parse_file_request(const nlohmann::json& args, FileDialogMode mode);

}  // namespace papyra::services
