/*
 * Builds the GTK toplevel from the window settings and returns it without showing it. GTK owns the
 * toplevel from its creation, so the returned pointer carries no reference to release. Sizes pass
 * from fractional settings to whole GTK units on the way, and an unusable icon is skipped without
 * failing the window.
 */
#include "shell/main_window.hpp"

#include <memory>

#include "platform/glib_handle.hpp"

namespace papyra::shell {
namespace {

void set_icon(GtkWindow* window, const RgbaImage& icon) {
    // Four bytes a pixel with no row padding: a 32 x 32 icon must hold exactly 4096 bytes.
    // GdkPixbuf would read past a shorter buffer. The product is taken in size_t so that it does
    // not wrap at 32 bits.
    if (icon.width == 0 || icon.height == 0 || icon.pixels.size() != std::size_t{icon.width} * icon.height * 4) return;
    GBytesPtr bytes(g_bytes_new(icon.pixels.data(), icon.pixels.size()));
    auto pixbuf = adopt(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                  static_cast<int>(icon.width), static_cast<int>(icon.height),
                                                  static_cast<int>(icon.width * 4)));
    gtk_window_set_icon(window, pixbuf.get());
}

// Drops the fraction: 800.9 becomes 800.
int pixels(double logical) { return static_cast<int>(logical); }

}  // namespace

GtkWidget* create_main_window(const WindowSettings& settings, const std::optional<RgbaImage>& icon) {
    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    auto* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, settings.title.c_str());
    gtk_window_set_default_size(window, pixels(settings.width), pixels(settings.height));
    // One limit may come alone: a minimum width of 400 without a height gives 400 x 0, which
    // leaves the height free.
    if (settings.min_width || settings.min_height) {
        GdkGeometry hints{};
        hints.min_width = pixels(settings.min_width.value_or(0));
        hints.min_height = pixels(settings.min_height.value_or(0));
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    gtk_window_set_resizable(window, settings.resizable);
    gtk_window_set_decorated(window, settings.decorations);
    gtk_window_set_deletable(window, settings.closable);
    gtk_window_set_keep_above(window, settings.always_on_top);
    gtk_window_set_skip_taskbar_hint(window, settings.skip_taskbar);
    gtk_window_set_accept_focus(window, settings.focusable);
    if (settings.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    if (settings.maximized) gtk_window_maximize(window);
    if (settings.fullscreen) gtk_window_fullscreen(window);
    if (icon) set_icon(window, *icon);
    return widget;
}

}  // namespace papyra::shell
