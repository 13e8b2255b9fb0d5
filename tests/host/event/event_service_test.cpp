/*
 * Drives an EventService both through JSON commands, as a page would, and through its direct emit
 * method, then checks what was delivered. The fixture gives the service a recorder in place of
 * real page callbacks, so deliveries collect in one list. A typical test registers listeners under
 * handler numbers of its own choosing, emits, and compares the recorded numbers with the expected
 * ones. Reading the list also empties it, so a look shows only what arrived since the previous
 * look.
 */
#include "services/event/event_service.hpp"

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/service_call.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;
using papyra::testing::call_service;

// Stands where the shell's delivery to the page would: it only records.
class RecordingCallbacks final : public ipc::PageCallbacks {
public:
    struct Call {
        std::uint64_t callback;
        json value;
    };

    // Locked because one test emits from four threads, and unguarded push_back calls from several
    // threads would be a data race.
    void run_callback(std::uint64_t callback_id, json value) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({callback_id, std::move(value)});
    }

    // Hands over the recorded calls and leaves an empty list under a single lock, so a call
    // arriving meanwhile lands in this batch or the next, not in neither.
    std::vector<Call> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

private:
    std::mutex mutex_;
    std::vector<Call> calls_;
};

const json kAny = {{"kind", "Any"}};

json labelled(const char* kind, const char* label) { return {{"kind", kind}, {"label", label}}; }

class EventServiceTest : public ::testing::Test {
protected:
    // Returns the id the service issued, or 0 after a recorded failure. EXPECT is used because
    // ASSERT needs a function returning void.
    std::uint64_t listen(const std::string& event, std::uint64_t handler, json target = kAny) {
        auto id = call_service(service_, "listen", {{"event", event}, {"target", std::move(target)}, {"handler", handler}});
        EXPECT_TRUE(id.ok()) << id.error();
        return id.ok() ? id->get<std::uint64_t>() : 0;
    }

    void unlisten(const std::string& event, std::uint64_t id) {
        auto answer = call_service(service_, "unlisten", {{"event", event}, {"eventId", id}});
        // A failing ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(answer.ok()) << answer.error();
        EXPECT_EQ(*answer, nullptr);
    }

    void emit_to(json target, const std::string& event) {
        auto answer = call_service(service_, "emit_to", {{"target", std::move(target)}, {"event", event}});
        ASSERT_TRUE(answer.ok()) << answer.error();
    }

    // The callback ids called since the last look, in order.
    std::vector<std::uint64_t> called() {
        std::vector<std::uint64_t> ids;
        for (const auto& call : page_.take()) ids.push_back(call.callback);
        return ids;
    }

    // Must stay declared before service_, which is built from it: members are constructed in this
    // order and destroyed in reverse, so the recorder outlives the service.
    RecordingCallbacks page_;
    EventService service_{page_};
};

TEST_F(EventServiceTest, ListenersReceiveTheEventNameTheirIdAndThePayload) {
    const auto first = listen("update-download-progress", 7);
    const auto second = listen("update-download-progress", 9);
    // Two listeners of one event need different ids, since unlisten tells them apart by id alone.
    EXPECT_NE(first, second);

    const json progress = {{"downloaded", 1024}, {"total", nullptr}};
    const auto emitted =
        call_service(service_, "emit", {{"event", "update-download-progress"}, {"payload", progress}});
    ASSERT_TRUE(emitted.ok()) << emitted.error();
    EXPECT_EQ(*emitted, nullptr);

    // Deliveries are expected in the order of registration: handler 7 first, then 9.
    const auto calls = page_.take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].callback, 7u);
    // Comparing the whole object also catches a missing or additional key. The null inside "total"
    // has to come through unchanged.
    EXPECT_EQ(calls[0].value, (json{{"event", "update-download-progress"}, {"id", first}, {"payload", progress}}));
    EXPECT_EQ(calls[1].callback, 9u);
    EXPECT_EQ(calls[1].value["id"], second);

    // A payload left out arrives as null.
    ASSERT_TRUE(call_service(service_, "emit", {{"event", "update-download-progress"}}).ok());
    EXPECT_EQ(page_.take().at(0).value["payload"], nullptr);
}

TEST_F(EventServiceTest, HostEmissionReachesOnlyListenersOfThatEvent) {
    listen("update-download-progress", 1);
    listen("other", 2);
    listen("update-download-progress", 3, labelled("Window", "main"));

    // A plain emit ignores the listener's target: handler 3, registered for the window "main", is
    // called just like handler 1, which listens to any. Handler 2 waits for another event name and
    // stays silent.
    ASSERT_TRUE(service_.emit("update-download-progress", {{"downloaded", 5}, {"total", 10}}).ok());
    EXPECT_EQ(called(), (std::vector<std::uint64_t>{1, 3}));
    // An event without listeners is a success that delivers nothing, not an error.
    ASSERT_TRUE(service_.emit("nobody-listens", nullptr).ok());
    EXPECT_TRUE(called().empty());
}

TEST_F(EventServiceTest, UnlistenStopsDeliveryAndMaySafelyRepeat) {
    const auto kept = listen("saved", 1);
    const auto removed = listen("saved", 2);
    // The repeated removal and the id 999 must be answered with null like the first removal; the
    // helper checks that on each call.
    unlisten("saved", removed);
    unlisten("saved", removed);
    unlisten("saved", 999);
    // The id belongs to "saved"; under another name it removes nothing.
    unlisten("other", kept);

    ASSERT_TRUE(service_.emit("saved", nullptr).ok());
    // Handler 1 is still called, so removing its id under the name "other" had no effect.
    EXPECT_EQ(called(), (std::vector<std::uint64_t>{1}));
    unlisten("saved", kept);
    ASSERT_TRUE(service_.emit("saved", nullptr).ok());
    EXPECT_TRUE(called().empty());
}

TEST_F(EventServiceTest, EmitToReachesListenersOfThatLabelAndThoseListeningAsAnyone) {
    listen("e", 1);
    listen("e", 2, labelled("Window", "main"));
    listen("e", 3, labelled("Webview", "main"));
    listen("e", 4, labelled("WebviewWindow", "settings"));

    // Only the label is matched, not the kind: emitting to the Window "main" also reaches handler
    // 3, which registered as the Webview "main". Handler 1 listens to any target, so it is called
    // too.
    emit_to(labelled("Window", "main"), "e");
    EXPECT_EQ(called(), (std::vector<std::uint64_t>{1, 2, 3}));
    emit_to(labelled("WebviewWindow", "settings"), "e");
    EXPECT_EQ(called(), (std::vector<std::uint64_t>{1, 4}));
    // With a label nobody registered, only the listener for any target remains.
    emit_to(labelled("Window", "nowhere"), "e");
    EXPECT_EQ(called(), (std::vector<std::uint64_t>{1}));
    // Emitting to any target reaches all four listeners, whatever their labels.
    emit_to(kAny, "e");
    EXPECT_EQ(called(), (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST_F(EventServiceTest, EventNamesHoldOnlyLettersDigitsAndFourMarks) {
    // Between them the two names use letters of both cases, a digit and all four permitted marks.
    for (const char* name : {"update-download-progress", "a/b:c_D9"}) {
        EXPECT_NE(listen(name, 1), 0u) << name;
        EXPECT_TRUE(service_.emit(name, nullptr).ok()) << name;
    }
    // One name for each way to be refused: empty, a blank, letters outside ASCII, a dot and a
    // quote.
    for (const char* name : {"", "two words", "进度", "a.b", "a\"b"}) {
        SCOPED_TRACE(name);
        // The name goes into the message unescaped, so a"b is reported as "a"b".
        const auto expected = "invalid event name \"" + std::string(name) +
                              "\": use letters, digits, \"-\", \"/\", \":\" and \"_\" only";
        // The target and handler are valid here, so only the name can cause the refusal.
        const auto refused = call_service(service_, "listen", {{"event", name}, {"target", kAny}, {"handler", 1}});
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), expected);
        EXPECT_FALSE(call_service(service_, "emit", {{"event", name}}).ok());
        EXPECT_FALSE(call_service(service_, "unlisten", {{"event", name}, {"eventId", 1}}).ok());
        // The host's own emit applies the same check and gives the same text as the page's
        // command.
        const auto host = service_.emit(name, nullptr);
        ASSERT_FALSE(host.ok());
        EXPECT_EQ(host.error(), expected);
    }
}

TEST_F(EventServiceTest, MalformedArgumentsAreRefused) {
    const auto target_error = std::string("invalid argument target: expected ") +
                              R"({"kind": "Any"} or {"kind": "Window", "Webview" or "WebviewWindow", "label": text})";
    struct Case {
        const char* command;
        json args;
        std::string error;
    };
    // A row breaks one thing and keeps the arguments before it valid, so the message shows which
    // check refused it. A missing argument and one of the wrong type get the same message, and
    // "App" is refused as a kind even with a label.
    const Case cases[] = {
        {"listen", {{"target", kAny}, {"handler", 1}}, "invalid argument event: expected an event name"},
        {"listen", {{"event", 5}, {"target", kAny}, {"handler", 1}}, "invalid argument event: expected an event name"},
        {"listen", {{"event", "e"}, {"handler", 1}}, target_error},
        {"listen", {{"event", "e"}, {"target", {{"kind", "Window"}}}, {"handler", 1}}, target_error},
        {"listen", {{"event", "e"}, {"target", {{"kind", "App"}, {"label", "main"}}}, {"handler", 1}}, target_error},
        {"listen", {{"event", "e"}, {"target", "Any"}, {"handler", 1}}, target_error},
        {"listen", {{"event", "e"}, {"target", kAny}}, "invalid argument handler: expected a callback id"},
        {"listen", {{"event", "e"}, {"target", kAny}, {"handler", -1}}, "invalid argument handler: expected a callback id"},
        {"listen", {{"event", "e"}, {"target", kAny}, {"handler", "1"}}, "invalid argument handler: expected a callback id"},
        {"unlisten", {{"event", "e"}}, "invalid argument eventId: expected an event id"},
        {"emit_to", {{"event", "e"}}, target_error},
        {"once", {{"event", "e"}}, "event command once not supported"},
    };
    for (const auto& c : cases) {
        const auto answer = call_service(service_, c.command, c.args);
        ASSERT_FALSE(answer.ok()) << c.command << " " << c.args;
        EXPECT_EQ(answer.error(), c.error) << c.command << " " << c.args;
    }
    // Nothing was registered by the refused calls.
    ASSERT_TRUE(service_.emit("e", nullptr).ok());
    EXPECT_TRUE(called().empty());
}

// Worker threads emit while the page adds and removes other listeners of the
// same event: the steady listener gets every emission exactly once, and no
// delivery is torn.
TEST_F(EventServiceTest, EmittingFromSeveralThreadsWhileListenersChange) {
    constexpr int kThreads = 4;
    constexpr int kEmissions = 2000;
    const auto steady = listen("progress", 1);

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([this] {
            // Reading a constexpr int needs no capture. A failed ASSERT ends only this worker's
            // loop, so the joins below still finish.
            for (int i = 0; i < kEmissions; ++i) ASSERT_TRUE(service_.emit("progress", i).ok());
        });
    }
    // The id from listen goes straight to unlisten, so handler 2 comes and goes while the workers
    // emit.
    for (int i = 0; i < kEmissions; ++i) unlisten("progress", listen("progress", 2));
    for (auto& worker : workers) worker.join();

    std::size_t steady_calls = 0;
    for (const auto& call : page_.take()) {
        ASSERT_EQ(call.value["event"], "progress");
        // How often handler 2 was called depends on timing, so its calls are checked for the event
        // name but not counted.
        if (call.callback != 1) continue;
        EXPECT_EQ(call.value["id"], steady);
        ++steady_calls;
    }
    // 4 threads times 2000 emissions make 8000 calls; a lost or doubled delivery changes the sum.
    EXPECT_EQ(steady_calls, std::size_t{kThreads * kEmissions});
}

}  // namespace
}  // namespace papyra::services
