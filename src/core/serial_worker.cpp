/*
 * A single thread takes tasks from a locked queue and sleeps while it is empty; destruction sets a
 * flag, wakes the thread and waits for it.
 */
#include "core/serial_worker.hpp"

#include <utility>

namespace papyra {

SerialWorker::SerialWorker() : thread_([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    {
        // Set under the lock, or the worker could miss the wake-up between testing the flag and
        // falling asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialWorker::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialWorker::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue after waking means stopping; otherwise the remaining tasks run first.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run unlocked, so a task may itself post.
        task();
    }
}

}  // namespace papyra
