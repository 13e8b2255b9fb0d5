// The event service, "plugin:event|…": the page's listeners by event name,
// and delivery to them from the page ("emit", "emit_to") and from host code
// (EventEmitter). A listener is a callback the page registered with
// transformCallback; it is called with {"event", "id", "payload"}, "id" being
// the number "listen" answered.
//
// Emitting copies what to deliver while holding the lock and calls the page
// after releasing it, so a listener added or removed meanwhile never waits
// on the page, and worker threads emitting at the same time stay safe.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ipc/page_callbacks.hpp"
#include "ipc/service.hpp"
#include "services/event/event_emitter.hpp"
#include "services/event/event_target.hpp"

namespace papyra::services {

class EventService final : public ipc::Service, public EventEmitter {
public:
    // The callbacks belong to the window shell and outlive the service.
    explicit EventService(ipc::PageCallbacks& callbacks) : callbacks_(callbacks) {}

    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;
    Result<void> emit(const std::string& event, const nlohmann::json& payload) override;

private:
    struct Listener {
        std::uint64_t id;
        EventTarget target;
        std::uint64_t handler;  // the page's callback id
    };

    Result<nlohmann::json> listen(const nlohmann::json& args);
    Result<nlohmann::json> unlisten(const nlohmann::json& args);
    // "emit" reaches every listener of the event, "emit_to" those its target reaches.
    Result<nlohmann::json> emit_from_page(const nlohmann::json& args, bool to_target);
    void deliver(const std::string& event, const EventTarget& target, const nlohmann::json& payload);

    ipc::PageCallbacks& callbacks_;
    std::mutex mutex_;  // guards the two members below
    std::uint64_t next_id_ = 1;
    std::map<std::string, std::vector<Listener>, std::less<>> listeners_;
};

}  // namespace papyra::services
