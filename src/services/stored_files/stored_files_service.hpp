// The stored-files service, "plugin:stored-files|store": one call stores one
// pasted or dropped file under a page.
//
// The body is the file's bytes; the headers name the page ("page"), its
// folder ("folder": "page-assets" for images, "page-attachments" for other
// files) and the new file's name ("name": letters, digits and "-", a "." and
// a lower-case extension, as the interface makes them from a UUID). The
// service makes the page's folder with its parents, writes the file there
// and answers its absolute path. It takes no path from the page: what it
// writes always lies in a page folder of the application data folder, and a
// page id or name that could reach elsewhere ("..", a separator) is refused.
//
// "plugin:stored-files|store_handed" stores a file the user handed the page
// from another program: the arguments name it by its id ("handed", see
// HandedFileRegistry) with the same "folder", "page" and "name", and the
// host copies it into the page folder; the answer is the same path.
//
// Calls run on the service's own threads, away from the window's, several
// side by side: each writes a file of its own, and waiting for one file to
// reach the disk need not hold up the next.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include "core/serial_worker.hpp"
#include "ipc/service.hpp"
#include "platform/base_directory.hpp"
#include "services/stored_files/handed_file_registry.hpp"

namespace papyra::services {

class StoredFilesService final : public ipc::Service {
public:
    // Without a registry (a host that takes no files from other programs)
    // "store_handed" finds no file.
    explicit StoredFilesService(stored_files::HandedFileRegistry* handed_files) : handed_files_(handed_files) {}

    Result<void> setup(const ipc::ServiceEnvironment& environment) override;
    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    ipc::InvokeReply run(ipc::InvokeRequest& request) const;

    stored_files::HandedFileRegistry* handed_files_;
    platform::BaseDirectories directories_;
    // Last: each finishes its queue before the rest goes.
    std::atomic<std::size_t> next_worker_{0};
    std::array<SerialWorker, 4> workers_;
};

}  // namespace papyra::services
