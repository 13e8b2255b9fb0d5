#pragma once

namespace papyra {

// The whole life of the host process: registers the services, builds the
// context on its own thread, builds the application and runs its loop. The
// process ends inside it.
[[noreturn]] void run();

}  // namespace papyra
