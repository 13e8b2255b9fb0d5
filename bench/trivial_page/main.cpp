// The baseline of the start-up benchmark: the same toolkit (GTK 3 and
// WebKitGTK 4.1) with one window of the same size showing a trivial page,
// open to WebKitWebDriver so both are measured the same way.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/automation.hpp"

namespace {

constexpr char kPage[] =
    "<!doctype html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>baseline</title></head>"
    "<body><div id=\"root\"></div><script>document.getElementById('root').textContent = 'ready';</script>"
    "</body></html>";

// Served from a custom scheme, as Papyra serves its interface, so the page
// gets the same kind of navigation and timing entries.
void serve_page(WebKitURISchemeRequest* request, gpointer) {
    GInputStream* stream = g_memory_input_stream_new_from_data(kPage, sizeof kPage - 1, nullptr);
    webkit_uri_scheme_request_finish(request, stream, sizeof kPage - 1, "text/html");
    g_object_unref(stream);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    WebKitWebContext* context = webkit_web_context_get_default();
    auto* view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "is-controlled-by-automation", TRUE, nullptr));
    papyra::shell::allow_automation(context, view);
    webkit_web_context_register_uri_scheme(context, "bench", serve_page, nullptr, nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    webkit_web_view_load_uri(view, "bench://localhost/index.html");
    gtk_window_maximize(GTK_WINDOW(window));
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
