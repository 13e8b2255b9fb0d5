#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/result.hpp"

namespace papyra::platform {

// Runs `work` on a new thread with the given stack reservation and name and
// waits for it. Fails only when the thread cannot be started.
Result<void> run_on_thread_and_wait(std::size_t stack_size, const std::string& name, std::function<void()> work);

}  // namespace papyra::platform
