/*
 * Joins the version numbers with dots, so {0, 2, 1} becomes "0.2.1".
 */
#include <string>

#include "context/app_context.hpp"

namespace papyra {

std::string SemanticVersion::to_string() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace papyra
