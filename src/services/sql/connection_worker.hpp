// One database connection and the thread that alone uses it. Tasks run
// strictly in the order they were posted, so a later save never overtakes an
// earlier one and a PRAGMA or BEGIN sent on its own applies to the statements
// posted after it.
//
// Closing (destroying the worker) still runs every task already queued, since
// their callers wait for the answers, but a task that then runs longer than
// kCloseGrace (a recursive query that never ends) is interrupted, so the
// close and with it the program's exit always ends.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>

#include "core/serial_worker.hpp"
#include "services/sql/database.hpp"

namespace papyra::services::sql {

class ConnectionWorker {
public:
    using Task = std::function<void(Database&)>;

    static constexpr std::chrono::milliseconds kCloseGrace{3000};

    explicit ConnectionWorker(Database database);
    ~ConnectionWorker();
    ConnectionWorker(const ConnectionWorker&) = delete;
    ConnectionWorker& operator=(const ConnectionWorker&) = delete;

    // Safe from any thread.
    void post(Task task);

private:
    void interrupt_overrunning_tasks(std::stop_token stop);

    Database database_;
    std::mutex mutex_;
    bool running_ = false;
    std::chrono::steady_clock::time_point started_;
    std::optional<SerialWorker> worker_;  // last: its thread uses all of the above
};

}  // namespace papyra::services::sql
