// "plugin:dialog|message", "open" and "save": the wire forms are read into
// plain requests for the system's dialogs, and their answers go back in the
// shapes the interface relies on. A message answers the label of the button
// chosen ("Ok" for a message with one button); "open" answers a path, or a
// list of paths when it allows several, and null when cancelled; "save"
// answers a path or null.
#pragma once

#include <memory>

#include "ipc/service.hpp"
#include "services/dialog/native_dialogs.hpp"

namespace papyra::services {

class DialogService final : public ipc::Service {
public:
    explicit DialogService(std::unique_ptr<NativeDialogs> dialogs);

    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    std::unique_ptr<NativeDialogs> dialogs_;
};

}  // namespace papyra::services
