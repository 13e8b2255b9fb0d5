#pragma once

#include <string>

namespace papyra::ipc {

// A fresh random key for this run: 32 hex digits from the system's CSPRNG.
// Only the injected bridge script knows it; calls without it are dropped.
std::string generate_invoke_key();

}  // namespace papyra::ipc
