// The path service, "plugin:path|…": the folders the 23 directory codes stand
// for, and the text operations of path_text.hpp. Nothing here touches a file;
// the file-system service checks every path it is given on its own.
#pragma once

#include <optional>

#include "ipc/service.hpp"
#include "platform/base_directory.hpp"

namespace papyra::services {

class PathService final : public ipc::Service {
public:
    Result<void> setup(const ipc::ServiceEnvironment& environment) override;
    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    Result<nlohmann::json> resolve_directory(const nlohmann::json& args) const;

    std::optional<platform::BaseDirectories> directories_;
};

}  // namespace papyra::services
