// Hands a URI to another application. The opener service decides what may
// be opened; a launcher only opens it.
#pragma once

#include <optional>
#include <string>

#include "core/result.hpp"

namespace papyra::services {

class Launcher {
public:
    virtual ~Launcher() = default;

    // Opens `uri` (a "file://" URI or a URL) with the system's default
    // application for it, or with the installed application `program`
    // names. Nothing handling it is an error, not a crash.
    virtual Result<void> open(const std::string& uri, const std::optional<std::string>& program) = 0;
};

}  // namespace papyra::services
