// The dialogs the dialog service is built with. Free of GTK types, for the
// start-up code.
#pragma once

#include <memory>

#include "services/dialog/native_dialogs.hpp"

namespace papyra::shell {

// The system's dialogs. The test build answers from the file that
// PAPYRA_TEST_DIALOG_ANSWERS names instead, when it names one; a file that
// cannot be read ends start-up. The shipped program never looks.
std::unique_ptr<services::NativeDialogs> create_native_dialogs();

}  // namespace papyra::shell
