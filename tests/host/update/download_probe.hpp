// What a download handed to its progress callback, with the time each event came.
#pragma once

#include <chrono>
#include <vector>

#include <nlohmann/json.hpp>

#include "update/installer_download.hpp"

namespace papyra::testing {

struct ProgressEvent {
    nlohmann::json payload;
    std::chrono::steady_clock::time_point at;
};

class ProgressRecorder {
public:
    update::EmitProgress emitter() {
        return [this](const nlohmann::json& payload) { events.push_back({payload, std::chrono::steady_clock::now()}); };
    }

    std::vector<nlohmann::json> payloads() const {
        std::vector<nlohmann::json> all;
        for (const auto& event : events) all.push_back(event.payload);
        return all;
    }

    std::vector<ProgressEvent> events;
};

}  // namespace papyra::testing
