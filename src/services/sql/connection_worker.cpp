#include "services/sql/connection_worker.hpp"

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <utility>

namespace papyra::services::sql {

ConnectionWorker::ConnectionWorker(Database database) : database_(std::move(database)) { worker_.emplace(); }

ConnectionWorker::~ConnectionWorker() {
    std::jthread watchdog([this](std::stop_token stop) { interrupt_overrunning_tasks(std::move(stop)); });
    worker_.reset();  // runs what is queued, then joins
}

void ConnectionWorker::post(Task task) {
    worker_->post([this, task = std::move(task)] {
        {
            std::lock_guard lock(mutex_);
            running_ = true;
            started_ = std::chrono::steady_clock::now();
        }
        task(database_);
        std::lock_guard lock(mutex_);
        running_ = false;
    });
}

void ConnectionWorker::interrupt_overrunning_tasks(std::stop_token stop) {
    const auto closing = std::chrono::steady_clock::now();
    std::mutex wait_mutex;
    std::condition_variable_any tick;
    std::unique_lock wait_lock(wait_mutex);
    while (!stop.stop_requested()) {
        {
            // Under the lock, the task cannot end and the next one begin
            // between the test and the interrupt. The interrupt is repeated
            // while the task overruns: one that lands between two statements
            // of the task is forgotten when the next statement starts.
            std::lock_guard lock(mutex_);
            const auto since = std::max(started_, closing);
            if (running_ && std::chrono::steady_clock::now() - since >= kCloseGrace) database_.interrupt();
        }
        tick.wait_for(wait_lock, stop, std::chrono::milliseconds(50), [] { return false; });
    }
}

}  // namespace papyra::services::sql
