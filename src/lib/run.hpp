#pragma once

#include "update/update_settings.hpp"

namespace papyra {

// The whole life of the host process: registers the services, builds the
// context on its own thread, builds the application and runs its loop. The
// process ends inside it.
[[noreturn]] void run(update::UpdateSettings update_settings);

}  // namespace papyra
