// The origins of this shell's custom schemes. The interface is served from
// papyra://localhost; IPC bodies and user files travel over ipc://localhost
// and asset://localhost.
#pragma once

#include <string_view>

namespace papyra {

inline constexpr std::string_view kAppScheme = "papyra";
inline constexpr std::string_view kIpcScheme = "ipc";
inline constexpr std::string_view kAssetScheme = "asset";
inline constexpr std::string_view kAppOrigin = "papyra://localhost";
inline constexpr std::string_view kIpcOrigin = "ipc://localhost";

// True when `url` is a page of the application's own origin: scheme and host
// must match exactly, so "papyra://localhost.evil/" or "papyra://localhost@x/"
// are not local.
bool is_app_page_url(std::string_view url);

}  // namespace papyra
