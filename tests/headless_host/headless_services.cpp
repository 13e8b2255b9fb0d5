#include "headless_services.hpp"

#include <cstdlib>

#include "lib/host_services.hpp"
#include "shell/preset_dialogs.hpp"

namespace papyra::testing {

Result<void> add_headless_services(ipc::Router& router, ipc::PageCallbacks& callbacks,
                                   services::EventEmitter*& events) {
    // Dialogs answer from the list the test prepared; nobody is there to click.
    const char* answers = std::getenv("PAPYRA_TEST_DIALOG_ANSWERS");
    if (answers == nullptr || *answers == '\0') return make_error("PAPYRA_TEST_DIALOG_ANSWERS names no file");
    auto dialogs = shell::PresetDialogs::from_file(answers);
    if (!dialogs) return make_error(dialogs.error());

    // No window, and no opener: a test must never start the user's applications.
    events = &register_host_services(
        router, HostServiceParts{callbacks, nullptr, nullptr, std::move(dialogs).value(), nullptr});
    return {};
}

}  // namespace papyra::testing
