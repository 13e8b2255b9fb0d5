// The launcher of the program: GIO's default applications, and its list of
// installed applications for a named program. A program is found by its
// desktop-file id ("org.gnome.eog" or "org.gnome.eog.desktop") or by the
// name of its executable; a name that no installed application has is an
// error, so the page can never make the host run a command line of its own.
#pragma once

#include "services/opener/launcher.hpp"

namespace papyra::services {

class GioLauncher final : public Launcher {
public:
    Result<void> open(const std::string& uri, const std::optional<std::string>& program) override;
};

}  // namespace papyra::services
