// How the web process paints pages: set once, before any web view exists.
#pragma once

namespace papyra::shell {

// WebKit paints pages on the graphics card by default and keeps the images it
// drew as textures in its own cache, also after they left the page. With a
// software OpenGL (no graphics card: virtual machines, remote desktops, the
// tests' X server) those textures are the web process's own memory: after a
// page of large photos is left, over a hundred MiB of it stays. Painted on
// the processor, the same pixels go with their image; the layers are still
// composited with OpenGL. A value the user set for the same switch wins.
//
// Must run before other threads start: it changes the environment, which the
// web process inherits.
void paint_pages_on_the_processor();

}  // namespace papyra::shell
