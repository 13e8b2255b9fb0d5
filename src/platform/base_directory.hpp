// The folders that path variables ("$APPDATA") and the path service's
// directory codes (14) stand for, resolved from the XDG base and user
// directories of the environment the host was started in.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace papyra::platform {

// The numbers are the path service's wire codes.
enum class BaseDirectory : int {
    Audio = 1,
    Cache = 2,
    Config = 3,
    Data = 4,
    LocalData = 5,
    Document = 6,
    Download = 7,
    Picture = 8,
    Public = 9,
    Video = 10,
    Resource = 11,
    Temp = 12,
    AppConfig = 13,
    AppData = 14,
    AppLocalData = 15,
    AppCache = 16,
    AppLog = 17,
    Desktop = 18,
    Executable = 19,
    Font = 20,
    Home = 21,
    Runtime = 22,
    Template = 23,
};

struct PathVariable {
    BaseDirectory directory;
    std::string_view name;  // "$APPDATA"
};

inline constexpr std::array<PathVariable, 23> kPathVariables{{
    {BaseDirectory::Audio, "$AUDIO"},
    {BaseDirectory::Cache, "$CACHE"},
    {BaseDirectory::Config, "$CONFIG"},
    {BaseDirectory::Data, "$DATA"},
    {BaseDirectory::LocalData, "$LOCALDATA"},
    {BaseDirectory::Document, "$DOCUMENT"},
    {BaseDirectory::Download, "$DOWNLOAD"},
    {BaseDirectory::Picture, "$PICTURE"},
    {BaseDirectory::Public, "$PUBLIC"},
    {BaseDirectory::Video, "$VIDEO"},
    {BaseDirectory::Resource, "$RESOURCE"},
    {BaseDirectory::Temp, "$TEMP"},
    {BaseDirectory::AppConfig, "$APPCONFIG"},
    {BaseDirectory::AppData, "$APPDATA"},
    {BaseDirectory::AppLocalData, "$APPLOCALDATA"},
    {BaseDirectory::AppCache, "$APPCACHE"},
    {BaseDirectory::AppLog, "$APPLOG"},
    {BaseDirectory::Desktop, "$DESKTOP"},
    {BaseDirectory::Executable, "$EXE"},
    {BaseDirectory::Font, "$FONT"},
    {BaseDirectory::Home, "$HOME"},
    {BaseDirectory::Runtime, "$RUNTIME"},
    {BaseDirectory::Template, "$TEMPLATE"},
}};

std::optional<BaseDirectory> base_directory_from_code(int code);
std::optional<BaseDirectory> base_directory_from_variable(std::string_view name);

class BaseDirectories {
public:
    // Reads HOME, the XDG_* variables and the XDG user directories once.
    static BaseDirectories from_environment(std::string app_identifier);

    // Absent when the environment names no such folder (no HOME, say).
    std::optional<std::filesystem::path> resolve(BaseDirectory directory) const;

private:
    std::array<std::optional<std::filesystem::path>, 24> folders_;
};

}  // namespace papyra::platform
