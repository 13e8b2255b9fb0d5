// The files on the system clipboard, for a paste WebKitGTK hands the page
// without them: the local files a file manager copied, or else an image (a
// screenshot) as a PNG; without either, the clipboard's text, so that the
// bridge can still paste it.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "shell/shell_state.hpp"

namespace papyra::shell {

// `deliver` gets {"files": [...]} (see park_handed_files) and, when there
// are no files, "text" when the clipboard holds some; on the main thread.
using ClipboardFilesSink = std::function<void(nlohmann::json)>;

void read_clipboard_files(Application::State& state, ClipboardFilesSink deliver);

}  // namespace papyra::shell
