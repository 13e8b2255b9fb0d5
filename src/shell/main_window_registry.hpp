// Where the shell's dialogs and window control find the window "main": it
// is created only as the loop starts, after the services that need it were
// built. Main thread only.
#pragma once

#include <gtk/gtk.h>

namespace papyra::shell {

// Remembers the window until it is destroyed.
void remember_main_window(GtkWindow* window);

// The window, or null before it exists and after it is gone.
GtkWindow* main_window();

}  // namespace papyra::shell
