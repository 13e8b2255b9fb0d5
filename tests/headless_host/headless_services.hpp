#pragma once

#include "core/result.hpp"
#include "ipc/page_callbacks.hpp"
#include "ipc/router.hpp"
#include "services/event/event_emitter.hpp"

namespace papyra::testing {

// The program's services in the program's order, less those that need the
// window: the shell's core services first, then the registered ones.
// Fails when the dialogs' prepared answers cannot be read. `events` is set
// to the event service, for the application handle.
Result<void> add_headless_services(ipc::Router& router, ipc::PageCallbacks& callbacks,
                                   services::EventEmitter*& events);

}  // namespace papyra::testing
