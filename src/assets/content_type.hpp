// The content type a served file is delivered with, chosen by its extension.
#pragma once

#include <string_view>

namespace papyra::assets {

// "application/octet-stream" for an extension not in the list.
std::string_view content_type_for(std::string_view key);

bool is_html_content_type(std::string_view content_type);

}  // namespace papyra::assets
