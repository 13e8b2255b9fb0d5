// The GTK toplevel of the window "main", made from its settings.
#pragma once

#include <optional>

#include <gtk/gtk.h>

#include "context/app_context.hpp"

namespace papyra::shell {

GtkWidget* create_main_window(const WindowSettings& settings, const std::optional<RgbaImage>& icon);

}  // namespace papyra::shell
