#pragma once

#include <string_view>

namespace papyra {

// Start-up failures end the process at once: a short report on standard
// error, then an abnormal termination without unwinding or clean-up.
[[noreturn]] void fatal_error(std::string_view report);

}  // namespace papyra
