#include "services/sql/connection_worker.hpp"

#include <utility>

namespace papyra::services::sql {

ConnectionWorker::ConnectionWorker(Database database)
    : database_(std::move(database)), thread_([this] { run(); }) {}

ConnectionWorker::~ConnectionWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ConnectionWorker::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ConnectionWorker::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task(database_);
    }
}

}  // namespace papyra::services::sql
