/*
 * Keeps the page's listeners in a map from event name to list and turns each emitted event into
 * page callbacks. Page calls enter through handle, which picks a private function by command;
 * these check their arguments before taking the lock. Host code enters through emit. Both ways of
 * emitting end in deliver, which picks the listeners whose target matches.
 */
#include "services/event/event_service.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "ipc/call_arguments.hpp"
#include "services/optional_arguments.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

// The ranges are spelled out instead of using isalnum, so the locale has no say and bytes outside
// ASCII are refused: "download/part:1" passes, "a b" does not.
bool is_valid_event_name(std::string_view name) {
    auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
               c == ':' || c == '_';
    };
    // all_of is true for an empty range, so the empty name needs its own test.
    return !name.empty() && std::ranges::all_of(name, allowed);
}

Error invalid_event_name(std::string_view name) {
    return make_error("invalid event name \"" + std::string(name) +
                      "\": use letters, digits, \"-\", \"/\", \":\" and \"_\" only");
}

Result<std::string> event_argument(const json& args) {
    const auto* name = ipc::string_argument(args, "event");
    if (name == nullptr) return make_error(ipc::invalid_argument("event", "an event name"));
    if (!is_valid_event_name(*name)) return invalid_event_name(*name);
    return *name;
}

// The value under `key`; null when the call left it out.
json optional_argument(const json& args, std::string_view key) {
    // What null means is up to the caller: as a target it is refused, because parse_event_target
    // wants an object, while as a payload it is delivered as null.
    const auto* value = given_member(args, key);
    return value == nullptr ? json(nullptr) : *value;
}

}  // namespace

void EventService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    const auto& command = request.command;
    // The lambda runs at once, so borrowing the command and arguments from the request is fine,
    // and every outcome leaves through the single respond below.
    auto answer = [this, &command, &args = request.args]() -> Result<json> {
        if (command == "listen") return listen(args);
        if (command == "unlisten") return unlisten(args);
        if (command == "emit" || command == "emit_to") return emit_from_page(args, command == "emit_to");
        return make_error("event command " + command + " not supported");
    }();
    respond(answer ? ipc::InvokeReply(std::move(*answer)) : ipc::reply_error(answer.error()));
}

Result<void> EventService::emit(const std::string& event, const json& payload) {
    if (!is_valid_event_name(event)) return invalid_event_name(event);
    // A target without a label reaches every listener. An event nobody listens to still counts as
    // a success.
    deliver(event, EventTarget{}, payload);
    return {};
}

Result<json> EventService::listen(const json& args) {
    auto event = event_argument(args);
    if (!event) return make_error(event.error());
    auto target = parse_event_target(optional_argument(args, "target"));
    if (!target) return make_error(target.error());
    const auto handler = ipc::unsigned_argument(args, "handler");
    if (!handler) return make_error(ipc::invalid_argument("handler", "a callback id"));

    std::lock_guard lock(mutex_);
    // Ids run across all event names: the first listen answers 1, the next 2, whatever the events.
    // Taking the number under the lock keeps two registrations from sharing one.
    const auto id = next_id_++;
    listeners_[std::move(*event)].push_back(Listener{id, std::move(*target), *handler});
    return json(id);
}

Result<json> EventService::emit_from_page(const json& args, bool to_target) {
    auto event = event_argument(args);
    if (!event) return make_error(event.error());
    // A plain "emit" ignores any "target" it was sent.
    auto target = to_target ? parse_event_target(optional_argument(args, "target")) : Result<EventTarget>(EventTarget{});
    if (!target) return make_error(target.error());
    deliver(*event, *target, optional_argument(args, "payload"));
    return json(nullptr);
}

// Removing a listener that is already gone succeeds, so the page's
// unsubscribe may safely run twice.
Result<json> EventService::unlisten(const json& args) {
    auto event = event_argument(args);
    if (!event) return make_error(event.error());
    const auto id = ipc::unsigned_argument(args, "eventId");
    if (!id) return make_error(ipc::invalid_argument("eventId", "an event id"));

    std::lock_guard lock(mutex_);
    if (const auto found = listeners_.find(*event); found != listeners_.end()) {
        // Only the named event's list is searched, so a right id under a wrong event name removes
        // nothing and still answers null.
        std::erase_if(found->second, [&id](const Listener& listener) { return listener.id == *id; });
        if (found->second.empty()) listeners_.erase(found);
    }
    return json(nullptr);
}

void EventService::deliver(const std::string& event, const EventTarget& target, const json& payload) {
    std::vector<std::pair<std::uint64_t, json>> calls;
    {
        std::lock_guard lock(mutex_);
        // find, unlike operator[], adds no empty list for an event without listeners.
        const auto found = listeners_.find(event);
        if (found == listeners_.end()) return;
        for (const auto& listener : found->second) {
            if (!reaches(target, listener.target)) continue;
            calls.emplace_back(listener.handler, json{{"event", event}, {"id", listener.id}, {"payload", payload}});
        }
    }
    // The calls go out in the order the listeners registered. The mutex is not recursive, so a
    // callback leading back into this service on the same thread needs it released by now.
    for (auto& [handler, value] : calls) callbacks_.run_callback(handler, std::move(value));
}

}  // namespace papyra::services
