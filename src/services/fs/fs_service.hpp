// The file-system service, "plugin:fs|…": whole-file reads and writes,
// copies, removal, folders, listings and existence tests.
//
// Every path argument is checked against the call's scope (the global "fs"
// scope joined with the command scopes of the grants that admitted the call)
// and the service then acts on the normalised path the check returns, never
// on the text it was given; a refused path fails the call with
// "forbidden path: <path>" before anything is touched. The requests run on
// one worker thread of the service, in the order they arrived, and no file
// stays open from one call to the next.
//
// Of the commands the tables grant, "open", "read", "write",
// "read_text_file_lines" and "read_text_file_lines_next" (file handles kept
// between calls, read line by line) answer "plugin:fs|<command> is not
// supported": the interface reads and writes whole files only.
#pragma once

#include "ipc/service.hpp"
#include "platform/base_directory.hpp"
#include "core/serial_worker.hpp"

namespace papyra::services {

class FsService final : public ipc::Service {
public:
    // Keeps the environment's permission table, which outlives the service.
    Result<void> setup(const ipc::ServiceEnvironment& environment) override;

    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    ipc::InvokeReply run(ipc::InvokeRequest& request) const;

    const PermissionTable* permissions_ = nullptr;
    platform::BaseDirectories directories_;
    SerialWorker worker_;  // last: finishes its queue before the rest goes
};

}  // namespace papyra::services
