/*
 * Picks the dialog implementation at start-up, the GTK one unless an automation build is given an
 * answer file.
 */
#include "shell/native_dialogs_factory.hpp"

#include "shell/gtk_dialogs.hpp"

#if PAPYRA_AUTOMATION
#include <cstdlib>
#include <string>

#include "core/fatal.hpp"
#include "shell/preset_dialogs.hpp"
#endif

namespace papyra::shell {

std::unique_ptr<services::NativeDialogs> create_native_dialogs() {
#if PAPYRA_AUTOMATION
    // An empty variable counts as unset and falls through to the GTK dialogs.
    if (const char* file = std::getenv("PAPYRA_TEST_DIALOG_ANSWERS"); file != nullptr && *file != '\0') {
        auto preset = PresetDialogs::from_file(file);
        if (!preset) fatal_error("PAPYRA_TEST_DIALOG_ANSWERS: " + preset.error());
        return std::move(preset).value();
    }
#endif
    return std::make_unique<GtkDialogs>();
}

}  // namespace papyra::shell
