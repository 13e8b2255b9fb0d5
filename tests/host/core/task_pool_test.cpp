/*
 * Tests TaskPool from outside, by timing and by thread identity: two tasks must be able to run at
 * once, and destroying the pool must stop a running task and release what it captured on the
 * destroying thread.
 */
#include "core/task_pool.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace papyra {
namespace {

using namespace std::chrono_literals;

// Notes on which thread it was destroyed.
struct Witness {
    explicit Witness(std::thread::id* where) : destroyed_on(where) {}
    // Writes through the pointer, so the id must outlive the last owner of the witness.
    ~Witness() { *destroyed_on = std::this_thread::get_id(); }
    std::thread::id* destroyed_on;
};

TEST(TaskPool, RunsTasksSideBySide) {
    std::mutex mutex;
    std::condition_variable both_running;
    int running = 0;
    TaskPool pool(2);
    // Atomic because the test thread polls it without the mutex, which guards only running.
    std::atomic<int> met{0};
    for (int i = 0; i < 2; ++i) {
        pool.post([&](std::stop_token) {
            std::unique_lock lock(mutex);
            ++running;
            both_running.notify_all();
            // Each waits for the other: with one thread at a time this never ends.
            if (both_running.wait_for(lock, 5s, [&] { return running == 2; })) ++met;
        });
    }
    // Polls for at most 500 x 10 ms = 5 s and leaves as soon as both tasks have met.
    for (int i = 0; i < 500 && met < 2; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(met, 2);
}

TEST(TaskPool, StopsRunningTasksAndReleasesThemOnTheDestroyingThread) {
    // A default id matches no running thread, so the last check also fails if the witness is never
    // destroyed.
    std::thread::id destroyed_on;
    std::atomic<bool> started{false};
    const auto begun = std::chrono::steady_clock::now();
    {
        TaskPool pool(1);
        auto witness = std::make_shared<Witness>(&destroyed_on);
        // The witness is captured by value: the task shares ownership of it for as long as the
        // pool keeps the task.
        pool.post([witness, &started](std::stop_token stop) {
            started = true;
            while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
        });
        while (!started) std::this_thread::sleep_for(1ms);
        // The task's copy is now the last one, so the destructor runs where the pool lets go of
        // the task.
        witness.reset();
    }
    // The task loops until it is asked to stop, so it would never end by itself; a quick end needs
    // the stop request.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 2s);
    EXPECT_EQ(destroyed_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace papyra
