// How host code sends an event to the page's listeners (the installer
// download's progress, from its worker thread).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/result.hpp"

namespace papyra::services {

class EventEmitter {
public:
    virtual ~EventEmitter() = default;

    // Delivers `payload` to every listener of `event`; safe from any thread.
    // Fails only for a malformed event name.
    virtual Result<void> emit(const std::string& event, const nlohmann::json& payload) = 0;
};

}  // namespace papyra::services
