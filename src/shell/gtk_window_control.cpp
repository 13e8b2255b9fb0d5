/*
 * Carries out window commands and queries on the main window. perform finds the window on the main
 * thread and visits the command with Apply, whose overloads either change the window or pass a
 * WindowQuery to query. The size limits live in limits_, which starts from the settings and is
 * lent to each Apply by reference. After construction they are touched only on the main thread, so
 * they need no lock.
 */
#include "shell/gtk_window_control.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include <gtk/gtk.h>

#include "platform/glib_handle.hpp"
#include "services/window/screen_fit.hpp"
#include "shell/main_thread.hpp"
#include "shell/main_window_registry.hpp"

namespace papyra::shell {
namespace {

using services::WindowAnswer;
using services::WindowQuery;
using Limit = GtkWindowControl::Limit;

std::optional<Limit> limit_from(std::optional<double> width, std::optional<double> height) {
    // No side set means no limit at all. With one side set the other becomes 0, and fractions are
    // cut off: a width of 400.7 alone gives {400, 0}.
    if (!width && !height) return std::nullopt;
    return Limit{static_cast<int>(width.value_or(0)), static_cast<int>(height.value_or(0))};
}

// The monitor the window is on, or the first one before the window is shown.
services::LogicalSize screen_of(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    // A widget has no GdkWindow until it is realized, so null is an ordinary case here and in the
    // helpers below.
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    GdkMonitor* monitor = surface != nullptr ? gdk_display_get_monitor_at_window(display, surface) : nullptr;
    // A display may have no primary monitor, for which GDK returns null; the first monitor in its
    // list is then used.
    if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    // If there is no monitor at all, this 1 by 1 area remains, so the screen size is never zero
    // for lack of a monitor.
    GdkRectangle area{0, 0, 1, 1};
    if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &area);
    return {area.width, area.height};
}

Limit logical(GtkWindow* window, const services::WindowSize& size) {
    const auto fitted =
        services::fit_to_screen(size, gtk_widget_get_scale_factor(GTK_WIDGET(window)), screen_of(window));
    return Limit{fitted.width, fitted.height};
}

void apply_limits(GtkWindow* window, const GtkWindowControl::Limits& limits) {
    // The mask tells GTK which fields count. Each call replaces the earlier hints, so leaving out
    // a limit removes it, and with neither set a mask of 0 lifts both.
    GdkGeometry hints{};
    int mask = 0;
    if (limits.min) {
        hints.min_width = limits.min->width;
        hints.min_height = limits.min->height;
        mask |= GDK_HINT_MIN_SIZE;
    }
    if (limits.max) {
        hints.max_width = limits.max->width;
        hints.max_height = limits.max->height;
        mask |= GDK_HINT_MAX_SIZE;
    }
    gtk_window_set_geometry_hints(window, nullptr, &hints, static_cast<GdkWindowHints>(mask));
}

// The frame's middle on the middle of the work area of the window's monitor.
// Before the window is shown there is no frame yet; GTK then centres it as
// it maps.
void center(GtkWindow* window) {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    if (surface == nullptr) {
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
        return;
    }
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(surface), surface);
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    GdkRectangle frame{};
    gdk_window_get_frame_extents(surface, &frame);
    // The area's own origin is added because panels or other monitors can shift it. With y 30,
    // height 1050 and a frame 650 high, the top lands at 30 + 200 = 230. A frame larger than the
    // area gives a negative offset and sticks out about equally on both sides.
    gtk_window_move(window, area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2);
}

std::uint32_t physical(int logical_pixels, int scale) {
    // Negative values are raised to 0 before the cast, which would otherwise wrap them to huge
    // numbers. A length of 800 at scale 2 gives 1600.
    return static_cast<std::uint32_t>(std::max(0, logical_pixels) * scale);
}

GdkRectangle frame_of(GtkWindow* window) {
    GdkRectangle frame{};
    if (GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window))) {
        // The extents include the window manager's frame; the fallback below has only GTK's own
        // position and size to go by.
        gdk_window_get_frame_extents(surface, &frame);
        return frame;
    }
    gtk_window_get_position(window, &frame.x, &frame.y);
    gtk_window_get_size(window, &frame.width, &frame.height);
    return frame;
}

bool has_state(GtkWindow* window, GdkWindowState state) {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    // A window that isn't realized has no state yet, so the answer is false.
    return surface != nullptr && (gdk_window_get_state(surface) & state) != 0;
}

services::WindowTheme theme_of(GtkWindow* window) {
    gboolean prefer_dark = FALSE;
    gchar* raw_name = nullptr;
    g_object_get(gtk_widget_get_settings(GTK_WIDGET(window)), "gtk-application-prefer-dark-theme", &prefer_dark,
                 "gtk-theme-name", &raw_name, nullptr);
    // g_object_get returns a copy of the string, which this handle frees.
    const GCharPtr name(raw_name);
    const GCharPtr lower(name ? g_ascii_strdown(name.get(), -1) : nullptr);
    // Either the dark preference or a theme name such as "Adwaita-dark" is enough; lower-casing
    // first lets "-Dark" match as well.
    const bool dark = prefer_dark || (lower && g_str_has_suffix(lower.get(), "-dark"));
    return dark ? services::WindowTheme::Dark : services::WindowTheme::Light;
}

WindowAnswer query(GtkWindow* window, WindowQuery what) {
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
    switch (what) {
        case WindowQuery::InnerSize: {
            int width = 0;
            int height = 0;
            // GTK reports the size without the window manager's frame, in logical pixels, so it is
            // scaled before it is answered.
            gtk_window_get_size(window, &width, &height);
            return services::PhysicalSize{physical(width, scale), physical(height, scale)};
        }
        case WindowQuery::OuterSize: {
            const auto frame = frame_of(window);
            return services::PhysicalSize{physical(frame.width, scale), physical(frame.height, scale)};
        }
        case WindowQuery::InnerPosition: {
            int x = 0;
            int y = 0;
            if (GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window)))
                gdk_window_get_origin(surface, &x, &y);
            else
                gtk_window_get_position(window, &x, &y);
            return services::PhysicalPosition{x * scale, y * scale};
        }
        case WindowQuery::OuterPosition: {
            const auto frame = frame_of(window);
            return services::PhysicalPosition{frame.x * scale, frame.y * scale};
        }
        // gboolean is an int; the cast makes the answer hold a bool.
        case WindowQuery::IsMaximized: return static_cast<bool>(gtk_window_is_maximized(window));
        case WindowQuery::IsFullscreen: return has_state(window, GDK_WINDOW_STATE_FULLSCREEN);
        case WindowQuery::IsMinimized: return has_state(window, GDK_WINDOW_STATE_ICONIFIED);
        case WindowQuery::IsFocused: return static_cast<bool>(gtk_window_is_active(window));
        case WindowQuery::IsDecorated: return static_cast<bool>(gtk_window_get_decorated(window));
        case WindowQuery::IsResizable: return static_cast<bool>(gtk_window_get_resizable(window));
        case WindowQuery::IsVisible: return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(window)));
        case WindowQuery::Title: {
            const char* title = gtk_window_get_title(window);
            // An unset title is null in GTK and is answered as an empty string.
            return std::string(title ? title : "");
        }
        case WindowQuery::ScaleFactor: return static_cast<double>(scale);
        case WindowQuery::Theme: return theme_of(window);
    }
    return std::monostate{};
}

// One command on the window; set-up commands answer nothing.
struct Apply {
    GtkWindow* window;
    // A reference, so a limit set through the const operators outlasts this temporary object and
    // is still there for the next command.
    GtkWindowControl::Limits& limits;

    WindowAnswer operator()(const services::SetDecorations& command) const {
        gtk_window_set_decorated(window, command.value);
        return {};
    }
    WindowAnswer operator()(const services::SetResizable& command) const {
        gtk_window_set_resizable(window, command.value);
        return {};
    }
    WindowAnswer operator()(const services::SetMinSize& command) const {
        // A command without a value removes this limit. The other one is kept and sent again,
        // since GTK would drop it if it were left out.
        limits.min = command.value ? std::optional(logical(window, *command.value)) : std::nullopt;
        apply_limits(window, limits);
        return {};
    }
    WindowAnswer operator()(const services::SetMaxSize& command) const {
        limits.max = command.value ? std::optional(logical(window, *command.value)) : std::nullopt;
        apply_limits(window, limits);
        return {};
    }
    WindowAnswer operator()(const services::SetSize& command) const {
        // A maximised window keeps this size for when it is restored.
        const auto size = logical(window, command.value);
        // gtk_window_resize accepts only positive sizes, so each side is at least 1.
        gtk_window_resize(window, std::max(1, size.width), std::max(1, size.height));
        return {};
    }
    WindowAnswer operator()(services::Center) const {
        center(window);
        return {};
    }
    WindowAnswer operator()(services::Maximize) const {
        gtk_window_maximize(window);
        return {};
    }
    WindowAnswer operator()(WindowQuery what) const { return query(window, what); }
};

}  // namespace

GtkWindowControl::GtkWindowControl(const WindowSettings& settings)
    : limits_{limit_from(settings.min_width, settings.min_height),
              limit_from(settings.max_width, settings.max_height)} {}

void GtkWindowControl::perform(services::WindowCommand command, Done done) {
    // The lambda uses limits_ through this, so the control must still exist when the main thread
    // runs it.
    run_on_main_thread([this, command = std::move(command), done = std::move(done)] {
        // The window is looked up when the work runs, not when it is asked for, because it may
        // open or close in between. Either way done gets one answer, on the main thread.
        GtkWindow* window = main_window();
        if (window == nullptr) return done(make_error("the window is not open"));
        done(std::visit(Apply{window, limits_}, command));
    });
}

}  // namespace papyra::shell
