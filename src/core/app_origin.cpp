/*
 * Accepts an address only when nothing or a "/" follows the application's origin.
 */
#include "core/app_origin.hpp"

namespace papyra {

bool is_app_page_url(std::string_view url) {
    if (!url.starts_with(kAppOrigin)) return false;
    const auto rest = url.substr(kAppOrigin.size());
    return rest.empty() || rest.front() == '/';
}

}  // namespace papyra
