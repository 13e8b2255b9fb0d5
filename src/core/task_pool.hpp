// A few threads that run posted tasks side by side, for work that may take
// long (a download of several minutes) and must not hold up the window's
// thread or wait behind another such task.
//
// Destroying the pool asks every running task to stop through its stop
// token and joins the threads. Tasks still queued are dropped unrun. The
// tasks themselves are destroyed on the destroying thread, so whatever they
// captured (a reply to the page) is never released on a worker thread while
// the application is being taken down.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace papyra {

class TaskPool {
public:
    using Task = std::function<void(std::stop_token)>;

    explicit TaskPool(std::size_t thread_count);
    ~TaskPool();

    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Safe from any thread.
    void post(Task task);

private:
    void run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Task> queue_;
    std::vector<Task> finished_while_stopping_;
    std::vector<std::jthread> threads_;  // last: start once everything they use exists
};

}  // namespace papyra
