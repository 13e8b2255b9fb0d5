#pragma once

#include "ipc/page_callbacks.hpp"
#include "shell/shell_state.hpp"

namespace papyra::shell {

// Delivers host calls to the page's registered callbacks. The name and value
// travel as arguments of a fixed function body: no JavaScript text is ever
// built from data.
class WebViewCallbacks final : public ipc::PageCallbacks {
public:
    explicit WebViewCallbacks(Application::State& state) : state_(state) {}
    void run_callback(std::uint64_t callback_id, nlohmann::json value) override;

private:
    Application::State& state_;
};

}  // namespace papyra::shell
