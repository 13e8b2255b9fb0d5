#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace papyra::ipc {

// Calls a function the page registered with transformCallback. Safe from any
// thread; a callback the page has since removed is silently skipped there.
class PageCallbacks {
public:
    virtual ~PageCallbacks() = default;
    virtual void run_callback(std::uint64_t callback_id, nlohmann::json value) = 0;
};

}  // namespace papyra::ipc
