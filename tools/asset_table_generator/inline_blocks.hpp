// The inline scripts and styles of an HTML page, whose hashes the page's
// content security policy must list for them to run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace papyra::generator {

// The text between each <script> without a src attribute and its </script>,
// and between each <style> and its </style>, in document order. Comments
// are skipped. Tag and attribute names are matched without regard to case.
std::vector<std::string> inline_script_and_style_contents(std::string_view html);

}  // namespace papyra::generator
