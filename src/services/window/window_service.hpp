// "plugin:window|…": the window set-up commands and the window queries, for
// the window that `label` names. The application has one window; the other
// granted window commands answer "not supported".
#pragma once

#include <memory>
#include <string>

#include "ipc/service.hpp"
#include "services/window/window_control.hpp"

namespace papyra::services {

class WindowService final : public ipc::Service {
public:
    explicit WindowService(std::unique_ptr<WindowControl> control);

    Result<void> setup(const ipc::ServiceEnvironment& environment) override;
    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    std::unique_ptr<WindowControl> control_;
    std::string label_;  // the one window's
};

}  // namespace papyra::services
