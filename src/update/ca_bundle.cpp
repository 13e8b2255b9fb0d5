#include "update/ca_bundle.hpp"

#include <cstddef>

// The bundle's bytes come straight from the build machine's file; the build
// names it in PAPYRA_CA_BUNDLE_FILE and reruns this file when it changes.
asm(".section .rodata\n"
    ".global papyra_ca_bundle_begin\n"
    ".global papyra_ca_bundle_end\n"
    "papyra_ca_bundle_begin:\n"
    ".incbin \"" PAPYRA_CA_BUNDLE_FILE
    "\"\n"
    "papyra_ca_bundle_end:\n"
    ".previous\n");

extern "C" const char papyra_ca_bundle_begin[];
extern "C" const char papyra_ca_bundle_end[];

namespace papyra::update {

std::string_view ca_bundle_pem() {
    return {papyra_ca_bundle_begin, static_cast<std::size_t>(papyra_ca_bundle_end - papyra_ca_bundle_begin)};
}

}  // namespace papyra::update
