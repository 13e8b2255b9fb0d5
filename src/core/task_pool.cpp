/*
 * Several threads share one locked queue, and each runs its task outside the lock with its own
 * stop token. Shutdown requests the stop, joins the threads and then releases the tasks that are
 * held.
 */
#include "core/task_pool.hpp"

#include <utility>

namespace papyra {

TaskPool::TaskPool(std::size_t thread_count) {
    threads_.reserve(thread_count);
    for (std::size_t i = 0; i < thread_count; ++i) {
        threads_.emplace_back([this](std::stop_token stop) { run(stop); });
    }
}

TaskPool::~TaskPool() {
    // All threads are asked before any is joined, so running tasks wind down side by side.
    for (auto& thread : threads_) thread.request_stop();
    wake_.notify_all();
    // Once the threads are joined, nothing else touches the two lists, so they are cleared without
    // the lock.
    for (auto& thread : threads_) thread.join();
    // Released here, on the destroying thread.
    queue_.clear();
    finished_while_stopping_.clear();
}

void TaskPool::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void TaskPool::run(std::stop_token stop) {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task(stop);
        // Moving the task into the shared list keeps its captures alive past this iteration, where
        // `task` would otherwise be destroyed on the worker.
        if (stop.stop_requested()) {
            std::lock_guard lock(mutex_);
            finished_while_stopping_.push_back(std::move(task));
        }
    }
}

}  // namespace papyra
