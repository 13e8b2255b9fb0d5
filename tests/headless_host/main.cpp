// The host's router, permission check and services without a window, for the
// interface's tests: Vitest starts this program with a temporary HOME and
// speaks the bridge's calls over its standard streams, one JSON object per
// line, so the page store runs against the real SQL service on a real file.
//
//   in:  {"id": 7, "cmd": "plugin:sql|select", "args": {...}}
//        {"id": 8, "cmd": "plugin:fs|write_file", "body": "<base64>", "headers": {...}}
//   out: {"id": 7, "ok": <value>} | {"id": 7, "bytes": "<base64>"} | {"id": 7, "error": "<text>"}
//        {"callback": 3, "value": <value>}   (events the host sends to the page)
//
// The calls come from a page of the application's own origin in the window
// "main", exactly as in the program. End of input ends the program after
// every queued statement has been written.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "context/app_context.hpp"
#include "headless_services.hpp"
#include "ipc/page_callbacks.hpp"
#include "ipc/pooled_app_handle.hpp"
#include "ipc/router.hpp"
#include "lib/app_command_handler.hpp"
#include "platform/base_directory.hpp"
#include "stream_codec.hpp"

namespace {

using nlohmann::json;
using papyra::testing::base64_decode;
using papyra::testing::base64_encode;

class LineWriter {
public:
    void write(const json& message) {
        const auto line = message.dump(-1, ' ', false, json::error_handler_t::replace);
        std::lock_guard lock(mutex_);
        std::cout << line << '\n' << std::flush;
    }

private:
    std::mutex mutex_;
};

class StreamCallbacks final : public papyra::ipc::PageCallbacks {
public:
    explicit StreamCallbacks(LineWriter& writer) : writer_(writer) {}
    void run_callback(std::uint64_t callback_id, json value) override {
        writer_.write({{"callback", callback_id}, {"value", std::move(value)}});
    }

private:
    LineWriter& writer_;
};

json encode(std::uint64_t id, papyra::ipc::InvokeReply reply) {
    struct Encoder {
        std::uint64_t id;
        json operator()(json& value) const { return {{"id", id}, {"ok", std::move(value)}}; }
        json operator()(papyra::ipc::Bytes& bytes) const { return {{"id", id}, {"bytes", base64_encode(bytes)}}; }
        json operator()(papyra::ipc::InvokeError& error) const { return {{"id", id}, {"error", error.message}}; }
        json operator()(papyra::ipc::JsonArrayText& array) const {
            return {{"id", id}, {"ok", json::parse(array.joined())}};
        }
    };
    return std::visit(Encoder{id}, reply);
}

papyra::ipc::InvokeRequest request_from(const json& message) {
    papyra::ipc::InvokeRequest request;
    request.command_key = message.value("cmd", "");
    if (const auto args = message.find("args"); args != message.end() && args->is_object()) request.args = *args;
    if (const auto body = message.find("body"); body != message.end() && body->is_string()) {
        request.body = base64_decode(body->get<std::string>());
    }
    if (const auto headers = message.find("headers"); headers != message.end() && headers->is_object()) {
        for (const auto& [name, value] : headers->items()) {
            if (value.is_string()) request.headers[papyra::testing::lower_case(name)] = value.get<std::string>();
        }
    }
    request.window_label = "main";
    request.webview_label = "main";
    return request;
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    // Replies are written from service threads under the writer's lock; a
    // read must not flush the output stream from this thread on its own.
    std::cin.tie(nullptr);
    LineWriter writer;
    StreamCallbacks callbacks(writer);

    const auto context = papyra::generate_app_context(papyra::AssetTable({}, {}, {}));
    const auto directories = papyra::platform::BaseDirectories::from_environment(context.settings.identifier);
    auto router = std::make_unique<papyra::ipc::Router>();
    papyra::services::EventEmitter* events = nullptr;
    auto ready = papyra::testing::add_headless_services(*router, callbacks, events);
    // There is no loop to end: a launched installer ends the host at once,
    // as the program would end 600 ms later.
    auto app = std::make_unique<papyra::ipc::PooledAppHandle>(
        [&events](const std::string& event, const json& payload) { return events->emit(event, payload); },
        [](int exit_code) {
            std::cout.flush();
            std::exit(exit_code);
            return true;
        });
    router->set_command_handler(papyra::make_app_command_handler(papyra::update::settings_of_this_build()), *app);
    if (ready) ready = router->setup_services({context, directories});
    if (!ready) {
        std::cerr << "papyra-headless-host: " << ready.error() << '\n';
        return 1;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        const auto message = json::parse(line, nullptr, false);
        if (message.is_discarded() || !message.is_object() || !message.contains("id")) continue;
        const auto id = message["id"].get<std::uint64_t>();
        router->dispatch(request_from(message), papyra::ipc::CallOrigin::local(),
                         [&writer, id](papyra::ipc::InvokeReply reply) { writer.write(encode(id, std::move(reply))); });
    }
    // Destroying the services finishes their queues before the program ends.
    app.reset();
    router.reset();
    return 0;
}
