/*
 * Holds one unowned pointer to the main window, which the window's own destroy signal clears.
 */
#include "shell/main_window_registry.hpp"

namespace papyra::shell {
namespace {

GtkWindow* the_window = nullptr;

}  // namespace

void remember_main_window(GtkWindow* window) {
    the_window = window;
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget* gone, gpointer) {
                         // The end of an earlier window must not clear a later one.
                         if (GTK_WIDGET(the_window) == gone) the_window = nullptr;
                     }),
                     nullptr);
}

GtkWindow* main_window() { return the_window; }

}  // namespace papyra::shell
