// The window's icon: the application mark "/0.png" of the asset table,
// decoded into plain RGBA pixels. This system has no icon resource in the
// executable, so the same picture comes from the interface's files.
#pragma once

#include <optional>

#include "context/app_context.hpp"

namespace papyra {

// Absent when the asset is missing or does not decode; the window then has
// no icon of its own, which is no reason to stop.
std::optional<RgbaImage> default_window_icon(const AssetTable& assets);

}  // namespace papyra
