// The shell's application-information commands: version (also as the
// shell's own version), name, identifier, bundle type and whether several
// windows are supported. Every answer comes from the context or from what
// this program is; nothing is read from disk.
#pragma once

#include <string>

#include "ipc/service.hpp"

namespace papyra::services {

class AppService final : public ipc::Service {
public:
    Result<void> setup(const ipc::ServiceEnvironment& environment) override;
    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    std::string version_;
    std::string name_;
    std::string identifier_;
};

}  // namespace papyra::services
