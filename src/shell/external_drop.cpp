#include "shell/external_drop.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/glib_handle.hpp"
#include "services/fs/handed_files.hpp"
#include "shell/handed_files_page.hpp"

namespace papyra::shell {
namespace {

// What is known of the drag over the view: its address list, learnt when
// WebKit fetches it for the page, and the point of a drop that claimed it
// before the list came in.
struct DragOver {
    GObjectPtr<GdkDragContext> context;
    std::optional<std::string> uri_list;
    bool awaiting_list = false;
    int drop_x = 0;
    int drop_y = 0;
    guint drop_time = 0;
};

struct DropShell {
    Application::State& state;
    DragOver drag;
};

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

// A drag from this process has a source widget: the page's own block and
// row drags.
bool is_external_file_drag(GdkDragContext* context) {
    if (gtk_drag_get_source_widget(context) != nullptr) return false;
    for (GList* target = gdk_drag_context_list_targets(context); target != nullptr; target = target->next) {
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list_atom()) return true;
    }
    return false;
}

DragOver& drag_for(DropShell& shell, GdkDragContext* context) {
    if (shell.drag.context.get() != context) {
        shell.drag = DragOver{};
        shell.drag.context.reset(GDK_DRAG_CONTEXT(g_object_ref(context)));
    }
    return shell.drag;
}

constexpr char kDeliverBody[] =
    "if (window.__PAPYRA__ && window.__PAPYRA__.filesDropped) window.__PAPYRA__.filesDropped(JSON.parse(drop));";

void deliver(Application::State& state, const std::vector<std::filesystem::path>& paths, int x, int y) {
    auto files = services::fs::find_handed_files(paths);
    if (files.empty() || state.web_view == nullptr) return;
    // The page measures in CSS pixels; the view in zoomed ones.
    const double zoom = webkit_web_view_get_zoom_level(state.web_view);
    const nlohmann::json drop{{"x", x / zoom},
                              {"y", y / zoom},
                              {"files", park_handed_files(state.byte_channel, state.handed_files, std::move(files))}};
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "drop", g_variant_new_string(drop.dump().c_str()));
    webkit_web_view_call_async_javascript_function(state.web_view, kDeliverBody, -1,
                                                   g_variant_builder_end(&arguments), nullptr, nullptr, nullptr,
                                                   nullptr, nullptr);
}

// Claims the drop when the list names local files; a drop of web addresses
// takes WebKit's course.
bool finish_drop(DropShell& shell, GdkDragContext* context, const std::string& uri_list, int x, int y, guint time) {
    const auto paths = services::fs::local_paths_in_uri_list(uri_list);
    if (paths.empty()) return false;
    gtk_drag_finish(context, TRUE, FALSE, time);
    deliver(shell.state, paths, x, y);
    return true;
}

gboolean on_drag_drop(GtkWidget* view, GdkDragContext* context, gint x, gint y, guint time, gpointer data) {
    auto& shell = *static_cast<DropShell*>(data);
    if (!is_external_file_drag(context)) return FALSE;
    auto& drag = drag_for(shell, context);
    if (drag.uri_list) {
        const auto list = *drag.uri_list;
        const bool claimed = finish_drop(shell, context, list, x, y, time);
        shell.drag = DragOver{};
        return claimed ? TRUE : FALSE;
    }
    // WebKit never asked for the list: ask for it and answer the drop then.
    drag.awaiting_list = true;
    drag.drop_x = x;
    drag.drop_y = y;
    drag.drop_time = time;
    gtk_drag_get_data(view, context, uri_list_atom(), time);
    return TRUE;
}

void on_drag_data_received(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint,
                           guint, gpointer data) {
    auto& shell = *static_cast<DropShell*>(data);
    if (gtk_selection_data_get_target(selection) != uri_list_atom() || !is_external_file_drag(context)) return;
    const guchar* bytes = gtk_selection_data_get_data(selection);
    const gint length = gtk_selection_data_get_length(selection);
    std::string list = bytes != nullptr && length > 0 ? std::string(reinterpret_cast<const char*>(bytes),
                                                                      static_cast<std::size_t>(length))
                                                      : std::string();
    auto& drag = drag_for(shell, context);
    if (!drag.awaiting_list) {
        // WebKit's own fetch: note the list and let WebKit have it too.
        drag.uri_list = std::move(list);
        return;
    }
    g_signal_stop_emission_by_name(view, "drag-data-received");
    const int x = drag.drop_x;
    const int y = drag.drop_y;
    const guint time = drag.drop_time;
    shell.drag = DragOver{};
    if (!finish_drop(shell, context, list, x, y, time)) gtk_drag_finish(context, FALSE, FALSE, time);
}

}  // namespace

void connect_external_drop(Application::State& state) {
    // Lives as long as the view: freed when the view is.
    auto shell = std::make_unique<DropShell>(DropShell{state, {}});
    g_signal_connect(state.web_view, "drag-drop", G_CALLBACK(on_drag_drop), shell.get());
    g_signal_connect(state.web_view, "drag-data-received", G_CALLBACK(on_drag_data_received), shell.get());
    g_object_set_data_full(G_OBJECT(state.web_view), "papyra-external-drop", shell.release(),
                           +[](gpointer data) { delete static_cast<DropShell*>(data); });
}

}  // namespace papyra::shell
