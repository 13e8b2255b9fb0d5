/*
 * Starts one POSIX thread with a chosen stack size, hands it a heap-allocated name and callable,
 * and blocks the caller in a join until the callable has returned.
 */
#include "platform/context_thread.hpp"

#include <cstring>
#include <memory>

#include <pthread.h>

namespace papyra::platform {
namespace {

struct ThreadStart {
    std::string name;
    std::function<void()> work;
};

void* thread_main(void* data) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(data));
    // Linux keeps thread names to 15 bytes.
    pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
    start->work();
    return nullptr;
}

struct AttrGuard {
    pthread_attr_t attr;
    AttrGuard() { pthread_attr_init(&attr); }
    ~AttrGuard() { pthread_attr_destroy(&attr); }
    AttrGuard(const AttrGuard&) = delete;
    AttrGuard& operator=(const AttrGuard&) = delete;
};

}  // namespace

Result<void> run_on_thread_and_wait(std::size_t stack_size, const std::string& name, std::function<void()> work) {
    AttrGuard guard;
    if (int error = pthread_attr_setstacksize(&guard.attr, stack_size); error != 0) {
        return make_error(std::strerror(error));
    }
    auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(work)});
    pthread_t thread{};
    // Until creation succeeds the unique_ptr here still owns the block, so a failed start frees
    // it.
    if (int error = pthread_create(&thread, &guard.attr, thread_main, start.get()); error != 0) {
        return make_error(std::strerror(error));
    }
    // The thread may already have run and deleted the block by this point; release() only forgets
    // the pointer and never reads through it.
    start.release();  // the thread owns it now
    pthread_join(thread, nullptr);
    return {};
}

}  // namespace papyra::platform
