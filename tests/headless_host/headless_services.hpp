#pragma once

#include "core/result.hpp"
#include "ipc/page_callbacks.hpp"
#include "ipc/router.hpp"
#include "services/event/event_emitter.hpp"

namespace papyra::testing {

// The host's services in their one order, less the window and the opener.
// Fails when the dialogs' prepared answers cannot be read. `events` is set
// to the event service, for the application handle.
Result<void> add_headless_services(ipc::Router& router, ipc::PageCallbacks& callbacks,
                                   services::EventEmitter*& events);

}  // namespace papyra::testing
