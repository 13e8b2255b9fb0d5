// "plugin:opener|open_path" {path, with?}, "open_url" {url, with?} and
// "reveal_item_in_dir" {paths | path}: files and URLs go to the system's
// applications after the call's opener scope has allowed them. A path is
// opened as the "file://" URI of the normalised path the scope check gives;
// revealing an item opens the folder that holds it.
#pragma once

#include <memory>

#include "ipc/service.hpp"
#include "services/opener/launcher.hpp"

namespace papyra {
struct PermissionTable;
}

namespace papyra::services {

class OpenerService final : public ipc::Service {
public:
    explicit OpenerService(std::unique_ptr<Launcher> launcher);

    Result<void> setup(const ipc::ServiceEnvironment& environment) override;
    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    Result<void> open_path(const ipc::InvokeRequest& request) const;
    Result<void> open_url(const ipc::InvokeRequest& request) const;
    Result<void> reveal(const ipc::InvokeRequest& request) const;

    std::unique_ptr<Launcher> launcher_;
    // Both outlive every call: the shell owns them for the life of the process.
    const PermissionTable* permissions_ = nullptr;
    const platform::BaseDirectories* directories_ = nullptr;
};

}  // namespace papyra::services
