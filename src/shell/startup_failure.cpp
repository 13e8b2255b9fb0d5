#include "shell/startup_failure.hpp"

#include <optional>

#include <gtk/gtk.h>

#include "core/fatal.hpp"
#include "shell/native_dialogs_factory.hpp"

namespace papyra::shell {

void end_with_startup_failure(const std::string& title, const std::string& report) {
    if (!gtk_init_check(nullptr, nullptr)) fatal_error(report);
    auto dialogs = create_native_dialogs();
    std::optional<std::string> failure;
    bool answered = false;
    dialogs->show_message(services::MessageRequest{report, title, services::MessageKind::Error, std::nullopt},
                          [&](Result<services::MessageChoice> choice) {
                              if (!choice) failure = choice.error();
                              answered = true;
                          });
    while (!answered) g_main_context_iteration(nullptr, TRUE);
    fatal_error(failure ? report + " (the report could not be shown: " + *failure + ")" : report);
}

}  // namespace papyra::shell
