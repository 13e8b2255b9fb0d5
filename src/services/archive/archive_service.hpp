// The backup archive service, "plugin:archive|…": backup and restore do
// their archive work here, on the service's own worker thread, so that
// neither the archive nor any stored file passes through the page.
//
//   readable_files {paths}            → for each path, whether it opens as a regular file
//   write_backup {path, manifest, files: [[source, name], …]}
//                                     → the written archive's size in bytes
//   read_manifest {path}              → the text of "manifest.json", or null without one
//   stage_entries {path, names}       → {folder, files: {name: staged file}} for the
//                                       names the archive holds, extracted and checked
//   record_moves {folder, moves: [[staged file, destination], …]}
//                                     → records the moves in the staging folder, before
//                                       the pages that name the destinations are stored
//   recorded_staging {}               → [{folder, moves}] of the staging folders a killed
//                                       restore left with its moves recorded
//   finish_staging {folder, moves: [[staged file, destination], …]}
//                                     → moves the staged files into place (none: discards),
//                                       then removes the staging folder
//
// Every path is checked against the call's scope as the file-system
// service checks its own: the archive and the stored files may be anywhere
// the grants allow, destinations only where the global scope allows (the
// application folders). Setting up removes the staging folders a killed
// restore left before it recorded its moves.
#pragma once

#include "core/serial_worker.hpp"
#include "ipc/service.hpp"
#include "platform/base_directory.hpp"

namespace papyra::services {

class ArchiveService final : public ipc::Service {
public:
    Result<void> setup(const ipc::ServiceEnvironment& environment) override;

    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    ipc::InvokeReply run(const ipc::InvokeRequest& request) const;

    const PermissionTable* permissions_ = nullptr;
    platform::BaseDirectories directories_;
    SerialWorker worker_;  // last: finishes its queue before the rest goes
};

}  // namespace papyra::services
