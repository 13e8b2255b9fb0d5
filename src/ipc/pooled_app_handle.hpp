// The application handle of the window shell and of the headless test host:
// a small task pool of its own, events through the event service, and the
// host's way of ending its loop. The pool is joined first when the handle
// goes, so its tasks never outlive what they emit through.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "ipc/app_handle.hpp"

namespace papyra::ipc {

class PooledAppHandle final : public AppHandle {
public:
    using Emit = std::function<Result<void>(const std::string& event, const nlohmann::json& payload)>;

    // A download and a manifest check may run side by side with room to spare.
    static constexpr std::size_t kTaskThreads = 4;

    PooledAppHandle(Emit emit, ExitRequester exit) : emit_(std::move(emit)), exit_(std::move(exit)) {}

    void run_task(TaskPool::Task task) override { pool_.post(std::move(task)); }
    Result<void> emit(const std::string& event, const nlohmann::json& payload) override {
        return emit_(event, payload);
    }
    ExitRequester exit_requester() override { return exit_; }

private:
    Emit emit_;
    ExitRequester exit_;
    TaskPool pool_{kTaskThreads};  // last: joined before the rest goes
};

}  // namespace papyra::ipc
