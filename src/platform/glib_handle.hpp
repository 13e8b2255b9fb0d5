// Owning handles for GLib, GObject and other reference-counted C objects:
// one template names the function that lets go of each kind.
#pragma once

#include <memory>

#include <glib-object.h>
#include <glib.h>

namespace papyra {

template <class T, auto Release>
struct Releaser {
    void operator()(T* handle) const { Release(handle); }
};

// `Release` is called once on the held pointer, when the handle goes.
template <class T, auto Release>
using Handle = std::unique_ptr<T, Releaser<T, Release>>;

template <class T>
using GObjectPtr = Handle<T, g_object_unref>;

// Takes over a reference the caller already owns (a "transfer full" result).
template <class T>
GObjectPtr<T> adopt(T* object) {
    return GObjectPtr<T>(object);
}

using GErrorPtr = Handle<GError, g_error_free>;
using GCharPtr = Handle<gchar, g_free>;
using GBytesPtr = Handle<GBytes, g_bytes_unref>;

}  // namespace papyra
