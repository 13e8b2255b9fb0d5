/*
 * Writes one prefixed line to standard error, then aborts the process.
 */
#include "core/fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace papyra {

void fatal_error(std::string_view report) {
    // A view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "papyra: %.*s\n", static_cast<int>(report.size()), report.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace papyra
