/*
 * Turns the stored PNG into plain RGBA pixels in three steps: the bytes come from the asset table,
 * a GdkPixbufLoader decodes them, and to_rgba repacks the rows. Each step can come up empty, and
 * the result is then empty too. The decoder's error texts are released without being passed on.
 */
#include "context/default_window_icon.hpp"

#include <cstddef>
#include <memory>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/glib_handle.hpp"

namespace papyra {
namespace {

GObjectPtr<GdkPixbuf> decode(const std::vector<std::uint8_t>& bytes) {
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    GError* raw_error = nullptr;
    const bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), &raw_error);
    GErrorPtr write_error(raw_error);
    // GLib expects the error pointer to be null before a call, and write_error already owns the
    // first error.
    raw_error = nullptr;
    // The loader must be closed in every case, also after a failed write.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &raw_error : nullptr);
    GErrorPtr close_error(raw_error);
    if (!written || !closed) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (pixbuf == nullptr) return nullptr;
    // The pixbuf belongs to the loader, which is released on return, so the caller gets a
    // reference of its own.
    return GObjectPtr<GdkPixbuf>(GDK_PIXBUF(g_object_ref(pixbuf)));
}

// Pixbuf rows are padded to the rowstride, and an opaque image has three
// channels; the icon wants tight rows of four.
std::optional<RgbaImage> to_rgba(GdkPixbuf* pixbuf) {
    // The loop below takes one byte as one sample, which holds only for eight bits per sample.
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) {
        return std::nullopt;
    }
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool has_alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    if (width <= 0 || height <= 0 || channels != (has_alpha ? 4 : 3)) return std::nullopt;

    const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    const auto pixel_bytes = static_cast<std::size_t>(channels);
    const guint8* source = gdk_pixbuf_read_pixels(pixbuf);

    RgbaImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.pixels.reserve(columns * rows * 4);
    for (std::size_t y = 0; y < rows; ++y) {
        // Rows are stepped by the stride, not by the pixel bytes: five opaque pixels take 15 bytes
        // but may have a stride of 16, and row 2 then starts at byte 32.
        const guint8* row = source + y * stride;
        for (std::size_t x = 0; x < columns; ++x) {
            const guint8* pixel = row + x * pixel_bytes;
            image.pixels.insert(image.pixels.end(), pixel, pixel + 3);
            // A picture without an alpha channel becomes fully opaque.
            image.pixels.push_back(has_alpha ? pixel[3] : std::uint8_t{255});
        }
    }
    return image;
}

}  // namespace

std::optional<RgbaImage> default_window_icon(const AssetTable& assets) {
    const auto png = assets.get("/0.png");
    if (!png) return std::nullopt;
    const auto pixbuf = decode(*png);
    if (!pixbuf) return std::nullopt;
    return to_rgba(pixbuf.get());
}

}  // namespace papyra
