// A GInputStream over one part of an open file, read with pread as the web
// view asks for more. The stream is not pollable, so GIO runs its
// asynchronous reads on its worker threads, never on the window's thread.
#pragma once

#include <gio/gio.h>

#include "assets/user_file_server.hpp"
#include "platform/glib_handle.hpp"

namespace papyra::shell {

// Takes the part's descriptor; the stream closes it.
GObjectPtr<GInputStream> file_part_stream(assets::FilePart part);

}  // namespace papyra::shell
