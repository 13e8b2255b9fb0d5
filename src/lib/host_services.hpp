// The services of the host in their one order, for the program and for the
// headless test host alike: the core services, the window's, then the
// opener, the dialogs, the file system, the backup archives and the page
// database.
#pragma once

#include <memory>

#include "ipc/page_callbacks.hpp"
#include "ipc/router.hpp"
#include "services/dialog/native_dialogs.hpp"
#include "services/event/event_emitter.hpp"
#include "services/opener/launcher.hpp"
#include "services/stored_files/handed_file_registry.hpp"
#include "services/window/window_control.hpp"

namespace papyra {

// What the services act through. A host without a window leaves `window`
// empty, and one that must never start the user's applications `launcher`:
// their services are then not registered.
struct HostServiceParts {
    ipc::PageCallbacks& page_callbacks;
    std::unique_ptr<services::WindowControl> window;
    std::unique_ptr<services::Launcher> launcher;
    std::unique_ptr<services::NativeDialogs> dialogs;
    // The files handed over from other programs; none in a host without a window.
    services::stored_files::HandedFileRegistry* handed_files = nullptr;
};

// Returns the event service, through which host code (the update download)
// sends events to the page.
services::EventEmitter& register_host_services(ipc::Router& router, HostServiceParts parts);

}  // namespace papyra
