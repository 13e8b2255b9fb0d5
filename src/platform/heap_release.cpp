#include "platform/heap_release.hpp"

#include <malloc.h>

namespace papyra::platform {

void release_free_heap() {
    // Trims every thread's arena, so rows written on a service thread are
    // returned too.
    malloc_trim(0);
}

}  // namespace papyra::platform
