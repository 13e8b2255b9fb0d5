/*
 * Puts a failure report into a native error dialog, in two ways. One turns the default main
 * context itself until the dialog is answered and then ends the program through fatal_error, so it
 * works before any main loop runs. The other hands over a callback and relies on a loop that is
 * already running.
 */
#include "shell/startup_failure.hpp"

#include <memory>
#include <optional>

#include <gtk/gtk.h>

#include "core/fatal.hpp"
#include "shell/native_dialogs_factory.hpp"

namespace papyra::shell {
namespace {

services::MessageRequest failure_message(const std::string& title, const std::string& report) {
    return services::MessageRequest{report, title, services::MessageKind::Error, std::nullopt};
}

}  // namespace

void end_with_startup_failure(const std::string& title, const std::string& report) {
    // gtk_init_check returns FALSE without a display instead of exiting, so the report still
    // reaches fatal_error.
    if (!gtk_init_check(nullptr, nullptr)) fatal_error(report);
    auto dialogs = create_native_dialogs();
    std::optional<std::string> failure;
    bool answered = false;
    // The callback writes to locals by reference, which holds because the loop below does not
    // leave this frame before `answered` is set.
    dialogs->show_message(failure_message(title, report), [&](Result<services::MessageChoice> choice) {
        if (!choice) failure = choice.error();
        answered = true;
    });
    while (!answered) g_main_context_iteration(nullptr, TRUE);
    fatal_error(failure ? report + " (the report could not be shown: " + *failure + ")" : report);
}

void show_failure_report(const std::string& title, const std::string& report, std::function<void()> closed) {
    std::shared_ptr<services::NativeDialogs> dialogs = create_native_dialogs();
    // The dialogs are kept until the answer is in.
    dialogs->show_message(failure_message(title, report),
                          [dialogs, closed = std::move(closed)](Result<services::MessageChoice>) { closed(); });
}

}  // namespace papyra::shell
