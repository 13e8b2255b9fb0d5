// Offers files for dragging as a file manager does, so the end-to-end
// journeys can drop files onto the window from outside: a small window at
// the top left of the screen whose drag carries the files' addresses. It
// prints "ready" once the window is shown and runs until it is ended.
#include <cstdio>
#include <memory>
#include <vector>

#include <gtk/gtk.h>

namespace {

struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};

std::vector<std::unique_ptr<gchar, GFree>> file_uris;

void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
    std::vector<gchar*> uris;
    for (const auto& uri : file_uris) uris.push_back(uri.get());
    uris.push_back(nullptr);
    gtk_selection_data_set_uris(data, uris.data());
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: papyra-drag-source FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) file_uris.emplace_back(g_filename_to_uri(argv[i], nullptr, nullptr));

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 40, 40);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    gtk_container_add(GTK_CONTAINER(window), gtk_label_new("files"));
    GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_source_set(window, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY);
    g_signal_connect(window, "drag-data-get", G_CALLBACK(on_drag_data_get), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    std::puts("ready");
    std::fflush(stdout);
    gtk_main();
    return 0;
}
