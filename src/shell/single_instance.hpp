// One running program per database: a second start hands over to the one
// already running, which brings its window forward, and ends, so two
// programs never write the same data. GApplication's uniqueness on the
// session bus does the work; its name carries a digest of the database
// folder, so each user's (or each HOME's) data has its own. Without a session
// bus every start runs on its own, as GApplication does.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <gio/gio.h>

#include "platform/glib_handle.hpp"

namespace papyra::shell {

class SingleInstance {
public:
    SingleInstance(const std::string& identifier, const std::filesystem::path& database_folder);

    // False when another start already runs on the same database.
    bool is_first() const { return first_; }

    // First start: `bring_forward` runs on the main loop whenever a later
    // start hands over. The object must outlive the loop.
    void on_handover(std::function<void()> bring_forward);

    // Later start: asks the first one to come forward; returns once the
    // request has left.
    void hand_over() const;

private:
    GObjectPtr<GApplication> application_;
    bool first_ = true;
    std::function<void()> bring_forward_;
};

}  // namespace papyra::shell
