#include "ipc/app_origin.hpp"

namespace papyra::ipc {

bool is_app_page_url(std::string_view url) {
    if (!url.starts_with(kAppOrigin)) return false;
    const auto rest = url.substr(kAppOrigin.size());
    return rest.empty() || rest.front() == '/';
}

}  // namespace papyra::ipc
