// One database connection and the thread that alone uses it. Tasks run
// strictly in the order they were posted, so a later save never overtakes an
// earlier one and a PRAGMA or BEGIN sent on its own applies to the statements
// posted after it.
#pragma once

#include <functional>

#include "core/serial_worker.hpp"
#include "services/sql/database.hpp"

namespace papyra::services::sql {

class ConnectionWorker {
public:
    using Task = std::function<void(Database&)>;

    explicit ConnectionWorker(Database database) : database_(std::move(database)) {}

    // Safe from any thread.
    void post(Task task) {
        worker_.post([this, task = std::move(task)] { task(database_); });
    }

private:
    Database database_;
    // Last: destroyed first, it runs the tasks still queued (their callers are
    // waiting for answers) before the connection closes.
    SerialWorker worker_;
};

}  // namespace papyra::services::sql
