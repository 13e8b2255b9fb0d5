// One database connection and the thread that alone uses it. Tasks run
// strictly in the order they were posted, so a later save never overtakes an
// earlier one and a PRAGMA or BEGIN sent on its own applies to the statements
// posted after it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "services/sql/database.hpp"

namespace papyra::services::sql {

class ConnectionWorker {
public:
    using Task = std::function<void(Database&)>;

    explicit ConnectionWorker(Database database);
    // Runs the tasks still queued (their callers are waiting for answers),
    // then joins the thread and closes the connection.
    ~ConnectionWorker();

    ConnectionWorker(const ConnectionWorker&) = delete;
    ConnectionWorker& operator=(const ConnectionWorker&) = delete;

    // Safe from any thread.
    void post(Task task);

private:
    void run();

    Database database_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything it uses exists
};

}  // namespace papyra::services::sql
