#include "shell/window_close.hpp"

#include <csignal>

#include <glib-unix.h>

namespace papyra::shell {
namespace {

// Long enough for a large body to reach the database, short enough that a
// hung page does not leave the user with a window that will not close.
constexpr guint kPageFlushTimeoutMs = 3000;

// A fixed body: the page's bridge runs the handler the interface registered
// and the returned promise is awaited before the reply comes back.
constexpr char kFlushBody[] =
    "if (window.__PAPYRA__ && window.__PAPYRA__.closeRequested) await window.__PAPYRA__.closeRequested();";

void finish_close(Application::State& state) {
    if (state.close_timeout != 0) {
        g_source_remove(state.close_timeout);
        state.close_timeout = 0;
    }
    if (state.window == nullptr) return;
    GtkWidget* window = state.window;
    state.window = nullptr;
    gtk_widget_destroy(window);
}

void on_page_flushed(GObject* view, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
        g_object_unref(value);
    }
    // A page error or a view already gone closes the window all the same.
    if (error != nullptr) g_error_free(error);
    finish_close(*static_cast<Application::State*>(data));
}

gboolean on_flush_timeout(gpointer data) {
    auto& state = *static_cast<Application::State*>(data);
    state.close_timeout = 0;
    finish_close(state);
    return G_SOURCE_REMOVE;
}

void request_close(Application::State& state) {
    if (state.close_requested) return;
    state.close_requested = true;
    if (state.web_view == nullptr) {
        finish_close(state);
        return;
    }
    state.close_timeout = g_timeout_add(kPageFlushTimeoutMs, on_flush_timeout, &state);
    webkit_web_view_call_async_javascript_function(state.web_view, kFlushBody, -1, nullptr, nullptr, nullptr, nullptr,
                                                   on_page_flushed, &state);
}

}  // namespace

void connect_window_close(Application::State& state) {
    g_signal_connect(state.window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         request_close(*static_cast<Application::State*>(data));
                         return TRUE;
                     }),
                     &state);
    g_signal_connect_swapped(state.web_view, "close", G_CALLBACK(+[](gpointer data) {
                                 request_close(*static_cast<Application::State*>(data));
                             }),
                             &state);
    // A logout, a shutdown or Ctrl+C asks the way the close button does, so
    // the last keystrokes are written before the program ends.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(signal, +[](gpointer data) -> gboolean {
            request_close(*static_cast<Application::State*>(data));
            return G_SOURCE_CONTINUE;
        }, &state);
    }
}

}  // namespace papyra::shell
