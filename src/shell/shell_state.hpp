// What the shell's GTK and WebKit callbacks share for the life of the process.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "assets/media_file_server.hpp"
#include "assets/user_file_server.hpp"
#include "context/app_context.hpp"
#include "ipc/byte_channel.hpp"
#include "ipc/page_callbacks.hpp"
#include "ipc/pooled_app_handle.hpp"
#include "ipc/router.hpp"
#include "platform/base_directory.hpp"
#include "shell/application.hpp"
#include "shell/main_loop_exit.hpp"
#include "shell/single_instance.hpp"

namespace papyra::shell {

struct Application::State {
    AppContext context;
    platform::BaseDirectories directories;
    std::optional<SingleInstance> instance;
    // Declared before the router: the event service holds on to it.
    std::unique_ptr<ipc::PageCallbacks> page_callbacks;
    // Declared before the router too: the stored-files service copies from it.
    services::stored_files::HandedFileRegistry handed_files;
    ipc::Router router;
    // Declared after the router: its tasks emit through the event service.
    std::unique_ptr<ipc::PooledAppHandle> app_handle;
    std::shared_ptr<MainLoopControl> loop = std::make_shared<MainLoopControl>();
    ipc::ByteChannel byte_channel;
    std::string invoke_key;
    bool automation = false;
    std::optional<assets::AssetScopeMatcher> asset_scope;  // set when the asset scheme is registered
    // Stored audio and video for the player; started with the asset scheme.
    std::unique_ptr<assets::MediaFileServer> media_server;

    // Owned by GTK: the toplevel lives until it is destroyed, and the view is
    // its child.
    GtkWidget* window = nullptr;
    WebKitWebView* web_view = nullptr;
    // Set once the window was asked to close; the page is flushing until the
    // window goes (or the time-out fires).
    bool close_requested = false;
    guint close_timeout = 0;
    // When the page's web process last ended under it.
    std::optional<std::chrono::steady_clock::time_point> page_process_ended;
};

}  // namespace papyra::shell
