// Puts content on the clipboard as another program does, so the end-to-end
// journeys can paste it with the keyboard: each argument TYPE=FILE offers
// the file's bytes under that type (a screenshot's "image/png", a file
// manager's "text/uri-list", a browser's link with "text/plain" beside it;
// "text/plain" is offered under every name GTK gives text).
// It prints "ready" once it owns the clipboard and serves it until ended.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace {

struct Offer {
    std::string type;
    std::string bytes;
};

std::vector<Offer> offers;

void on_get(GtkClipboard*, GtkSelectionData* data, guint index, gpointer) {
    const auto& offer = offers.at(index);
    if (offer.type == "text/plain") {
        gtk_selection_data_set_text(data, offer.bytes.c_str(), static_cast<gint>(offer.bytes.size()));
        return;
    }
    gtk_selection_data_set(data, gdk_atom_intern(offer.type.c_str(), FALSE), 8,
                           reinterpret_cast<const guchar*>(offer.bytes.data()), static_cast<gint>(offer.bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        const std::string argument(argv[i]);
        const auto equals = argument.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "usage: papyra-clipboard-source TYPE=FILE...\n");
            return 2;
        }
        std::ifstream file(argument.substr(equals + 1), std::ios::binary);
        offers.push_back({argument.substr(0, equals), std::string(std::istreambuf_iterator<char>(file), {})});
    }
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const auto info = static_cast<guint>(i);
        if (offers[i].type == "text/plain") {
            gtk_target_list_add_text_targets(list, info);
        } else {
            gtk_target_list_add(list, gdk_atom_intern(offers[i].type.c_str(), FALSE), 0, info);
        }
    }
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    const bool owned = gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count), on_get, nullptr, nullptr);
    gtk_target_table_free(targets, count);
    gtk_target_list_unref(list);
    if (!owned) {
        std::fprintf(stderr, "papyra-clipboard-source: cannot own the clipboard\n");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    gtk_main();
    return 0;
}
