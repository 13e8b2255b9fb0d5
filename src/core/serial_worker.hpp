// One thread that runs posted tasks one at a time, in the order they were
// posted. Services do their work here rather than on the caller's thread
// (the window's main loop), so a large backup does not freeze the window,
// and in order, so a later save never overtakes an earlier one.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace papyra {

class SerialWorker {
public:
    using Task = std::function<void()>;

    SerialWorker();
    // Runs the tasks still queued (their callers are waiting for answers),
    // then joins the thread.
    ~SerialWorker();

    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Safe from any thread.
    void post(Task task);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything it uses exists
};

}  // namespace papyra
