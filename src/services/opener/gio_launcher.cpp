/*
 * Launches a URI through GIO, either with the default application or with the first installed one
 * that matches the given program name. GIO hands back lists and errors that the caller must free,
 * so both go straight into owning pointers.
 */
#include "services/opener/gio_launcher.hpp"

#include <filesystem>
#include <memory>

#include <gio/gio.h>

#include "core/message_excerpt.hpp"

namespace papyra::services {
namespace {

struct AppListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using AppList = std::unique_ptr<GList, AppListFree>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// For the id "org.gnome.eog.desktop" both that text and "org.gnome.eog" match, and so does "eog"
// if the executable is /usr/bin/eog. An application may have no id, hence the null check.
bool names_program(GAppInfo* app, const std::string& program) {
    const char* id = g_app_info_get_id(app);
    if (id != nullptr && (program == id || program + ".desktop" == id)) return true;
    const char* executable = g_app_info_get_executable(app);
    return executable != nullptr && std::filesystem::path(executable).filename() == program;
}

// Takes ownership of the error, which may be null, and frees it once the message is built.
Result<void> launch_failure(const std::string& uri, GError* raw) {
    const ErrorPtr error(raw);
    return make_error("Failed to open " + message_excerpt(uri) + ": " + (error ? error->message : "unknown error"));
}

}  // namespace

Result<void> GioLauncher::open(const std::string& uri, const std::optional<std::string>& program) {
    GError* error = nullptr;
    if (!program) {
        if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
        return launch_failure(uri, error);
    }
    const AppList apps(g_app_info_get_all());
    for (GList* item = apps.get(); item != nullptr; item = item->next) {
        auto* app = static_cast<GAppInfo*>(item->data);
        if (!names_program(app, *program)) continue;
        // A single-node list on the stack is enough, since the launch only reads it; the cast is
        // there because GList holds non-const pointers.
        GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
        if (g_app_info_launch_uris(app, &uris, nullptr, &error)) return {};
        // The first match settles the call: if it fails to launch, later matches are not tried.
        return launch_failure(uri, error);
    }
    return make_error("Failed to open " + message_excerpt(uri) + ": no installed application is named " +
                      message_excerpt(*program));
}

}  // namespace papyra::services
