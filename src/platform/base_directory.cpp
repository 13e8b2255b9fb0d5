/*
 * Works out the user's and the application's folders from environment variables, GLib's user
 * directories and the running program's own location. The results are stored once, indexed by the
 * enum's value, and later lookups only read that store. A folder that cannot be found stays empty
 * instead of becoming a guess, and folders derived from it stay empty too.
 */
#include "platform/base_directory.hpp"

#include <cstdlib>
#include <utility>

#include <glib.h>
#include <unistd.h>

namespace papyra::platform {
namespace fs = std::filesystem;

namespace {

// Unset, empty and relative values all count as absent, so callers need only one fallback path.
std::optional<fs::path> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path path(value);
    // The XDG rules ignore relative values.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Passes a missing base on, so chains of folders need no checks of their own. The child must be
// relative, because joining an absolute path would replace the base.
std::optional<fs::path> under(const std::optional<fs::path>& base, const char* child) {
    if (!base) return std::nullopt;
    return *base / child;
}

// With HOME=/home/u and XDG_DATA_HOME unset or relative, the fallback ".local/share" gives
// /home/u/.local/share. With no usable HOME either, the result is empty.
std::optional<fs::path> xdg_or_home(const char* variable, const std::optional<fs::path>& home,
                                    const char* fallback) {
    if (auto path = absolute_env(variable)) return path;
    return under(home, fallback);
}

std::optional<fs::path> user_special_dir(GUserDirectory which) {
    // GLib owns this string, so it must not be freed here; the returned path holds its own copy.
    const char* dir = g_get_user_special_dir(which);
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    return fs::path(dir);
}

std::optional<fs::path> executable_folder() {
    std::error_code error;
    // The link names the running executable itself, so the answer does not depend on the current
    // folder or on how the program was started.
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return exe.parent_path();
}

}  // namespace

std::optional<BaseDirectory> base_directory_from_code(int code) {
    // Valid codes run from 1 to the number of path variables; 0 is refused. The check must come
    // before the cast, as resolve uses the value as an index without testing it.
    if (code < 1 || code > static_cast<int>(kPathVariables.size())) return std::nullopt;
    return static_cast<BaseDirectory>(code);
}

std::optional<BaseDirectory> base_directory_from_variable(std::string_view name) {
    for (const auto& variable : kPathVariables) {
        // The whole name must match, with its case: "$appdata" does not find "$APPDATA".
        if (variable.name == name) return variable.directory;
    }
    return std::nullopt;
}

// Takes a snapshot: changes to the environment after this call do not reach the stored folders.
// Temp falls back to /tmp and so is always set.
BaseDirectories BaseDirectories::from_environment(std::string app_identifier) {
    BaseDirectories dirs;
    auto set = [&dirs](BaseDirectory which, std::optional<fs::path> path) {
        dirs.folders_[static_cast<std::size_t>(which)] = std::move(path);
    };

    // Home comes first because the three XDG folders below fall back to it.
    const auto home = absolute_env("HOME");
    const auto config = xdg_or_home("XDG_CONFIG_HOME", home, ".config");
    const auto data = xdg_or_home("XDG_DATA_HOME", home, ".local/share");
    const auto cache = xdg_or_home("XDG_CACHE_HOME", home, ".cache");
    // Shared by AppData and AppLocalData, and the parent of AppLog: data in /home/u/.local/share
    // and the identifier "x" put the logs in /home/u/.local/share/x/logs.
    const auto app_data = under(data, app_identifier.c_str());

    set(BaseDirectory::Home, home);
    set(BaseDirectory::Config, config);
    set(BaseDirectory::Data, data);
    set(BaseDirectory::LocalData, data);
    set(BaseDirectory::Cache, cache);
    set(BaseDirectory::AppConfig, under(config, app_identifier.c_str()));
    set(BaseDirectory::AppData, app_data);
    set(BaseDirectory::AppLocalData, app_data);
    set(BaseDirectory::AppCache, under(cache, app_identifier.c_str()));
    set(BaseDirectory::AppLog, under(app_data, "logs"));
    set(BaseDirectory::Temp, absolute_env("TMPDIR").value_or(fs::path("/tmp")));
    set(BaseDirectory::Runtime, absolute_env("XDG_RUNTIME_DIR"));
    set(BaseDirectory::Font, under(data, "fonts"));
    set(BaseDirectory::Executable, under(home, ".local/bin"));
    set(BaseDirectory::Resource, executable_folder());
    set(BaseDirectory::Audio, user_special_dir(G_USER_DIRECTORY_MUSIC));
    set(BaseDirectory::Document, user_special_dir(G_USER_DIRECTORY_DOCUMENTS));
    set(BaseDirectory::Download, user_special_dir(G_USER_DIRECTORY_DOWNLOAD));
    set(BaseDirectory::Picture, user_special_dir(G_USER_DIRECTORY_PICTURES));
    set(BaseDirectory::Video, user_special_dir(G_USER_DIRECTORY_VIDEOS));
    set(BaseDirectory::Desktop, user_special_dir(G_USER_DIRECTORY_DESKTOP));
    set(BaseDirectory::Public, user_special_dir(G_USER_DIRECTORY_PUBLIC_SHARE));
    set(BaseDirectory::Template, user_special_dir(G_USER_DIRECTORY_TEMPLATES));
    return dirs;
}

// An empty result means the folder was not found at start-up, and callers must handle it;
// PathPattern then matches nothing.
std::optional<fs::path> BaseDirectories::resolve(BaseDirectory directory) const {
    return folders_[static_cast<std::size_t>(directory)];
}

}  // namespace papyra::platform
