/*
 * Assembles the application context from the constant settings, the icon decoded out of the asset
 * table, the package information and the permission table for the build's platform.
 */
#include <utility>

#include "context/app_context.hpp"
#include "context/app_settings.hpp"
#include "context/default_window_icon.hpp"
#include "permissions/build_permission_table.hpp"

namespace papyra {

AppContext generate_app_context(AssetTable assets) {
    AppSettings settings = app_settings();
    auto icon = default_window_icon(assets);
    // Copies the product name, so it must be built before settings is moved from.
    PackageInfo package{
        .name = settings.product_name,
        .version = kAppVersion,
        .authors = PAPYRA_AUTHOR_CREDIT,
        .description = "纸莎簿：本地笔记",
        .package_name = "papyra",
    };
    return AppContext{
        .settings = std::move(settings),
        .assets = assets,
        .default_window_icon = std::move(icon),
        .package = std::move(package),
        .permissions = build_permission_table(kBuildPlatform),
    };
}

}  // namespace papyra
