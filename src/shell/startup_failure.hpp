// A start-up failure still ends the program at once and abnormally, but
// someone who started it from the desktop never sees standard error: the
// report is shown in a message dialog first, when there is a display to show
// it on. The test build answers that dialog from its prepared answers.
#pragma once

#include <functional>
#include <string>

namespace papyra::shell {

[[noreturn]] void end_with_startup_failure(const std::string& title, const std::string& report);

// The same dialog while the main loop runs; `closed` is called on the main
// thread once it has been answered (or could not be shown).
void show_failure_report(const std::string& title, const std::string& report, std::function<void()> closed);

}  // namespace papyra::shell
