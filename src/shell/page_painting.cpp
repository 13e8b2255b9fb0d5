/*
 * Sets WebKit's painting switch in the environment; FALSE keeps an existing value.
 */
#include "shell/page_painting.hpp"

#include <glib.h>

namespace papyra::shell {

void paint_pages_on_the_processor() { g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE); }

}  // namespace papyra::shell
