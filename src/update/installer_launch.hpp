// `launch_update_installer`: starts a downloaded installer once its
// signature verifies against the publisher key, as a program of its own in
// a new session (no shell, no arguments) so that it outlives the
// application, which then ends about 600 ms later with exit code 0.
#pragma once

#include <optional>
#include <string_view>

#include "core/result.hpp"
#include "ipc/app_handle.hpp"
#include "update/installer_signature.hpp"

namespace papyra::update {

// Checks and starts the installer at `path` (white space around it is
// ignored). A file that fails the check is neither made executable nor run.
Result<void> launch_installer(std::string_view path, const std::optional<PublisherKey>& key);

// Starts the detached thread that ends the application after EXIT_DELAY.
void exit_after_launch(ipc::AppHandle::ExitRequester request_exit);

}  // namespace papyra::update
