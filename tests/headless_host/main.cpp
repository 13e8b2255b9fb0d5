// The host's router, permission check and services without a window, for the
// interface's tests: Vitest starts this program with a temporary HOME and
// speaks the bridge's calls over its standard streams, one JSON object per
// line, so the page store runs against the real SQL service on a real file.
//
//   in:  {"id": 7, "cmd": "plugin:sql|select", "args": {...}}
//        {"id": 8, "cmd": "plugin:fs|write_file", "body": "<base64>", "headers": {...}}
//   out: {"id": 7, "ok": <value>} | {"id": 7, "bytes": "<base64>"} | {"id": 7, "error": "<text>"}
//        {"callback": 3, "value": <value>}   (events the host sends to the page)
//        {"id": null, "error": "<text>"}      (a line that gave no usable id)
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
#include "ipc/json_depth.hpp"
#include "ipc/page_callbacks.hpp"
#include "ipc/pooled_app_handle.hpp"
#include "ipc/router.hpp"
#include "ipc/streamed_array.hpp"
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
        json operator()(papyra::ipc::JsonArrayStream&) const { return nullptr; }  // collected first
    };
    return std::visit(Encoder{id}, reply);
}

// Refused as strictly as the program refuses a malformed message: a line's
// fault is answered under its id, never guessed around.
papyra::Result<papyra::ipc::InvokeRequest> request_from(json& message) {
    papyra::ipc::InvokeRequest request;
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) return papyra::make_error("cmd must be a command key");
    request.command_key = cmd->get<std::string>();
    if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
        if (!args->is_object()) return papyra::make_error("args must be an object");
        request.args = std::move(*args);
    }
    if (const auto body = message.find("body"); body != message.end()) {
        auto bytes = body->is_string() ? base64_decode(body->get<std::string>()) : std::nullopt;
        if (!bytes) return papyra::make_error("body must be Base64 text");
        request.body = std::move(*bytes);
    }
    if (const auto headers = message.find("headers"); headers != message.end()) {
        if (!headers->is_object()) return papyra::make_error("headers must be an object");
        for (const auto& [name, value] : headers->items()) {
            if (!value.is_string()) return papyra::make_error("header " + name + " must be text");
            request.headers[papyra::testing::lower_case(name)] = value.get<std::string>();
        }
    }
    request.window_label = "main";
    request.webview_label = "main";
    return request;
}

// The id to answer under: the line's own when it is a number, else null.
json reply_id(const json& message) {
    const auto id = message.find("id");
    return id != message.end() && id->is_number() ? *id : json(nullptr);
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
        auto parsed = papyra::ipc::parse_depth_limited(line);
        if (!parsed || !parsed->value.is_object()) {
            writer.write({{"id", nullptr}, {"error", "a line must be one JSON object"}});
            continue;
        }
        auto& message = parsed->value;
        const auto id = message.find("id");
        if (id == message.end() || !id->is_number_unsigned()) {
            writer.write({{"id", reply_id(message)}, {"error", "id must be a whole number of at least 0"}});
            continue;
        }
        const auto call_id = id->get<std::uint64_t>();
        auto request = parsed->too_deep ? papyra::Result<papyra::ipc::InvokeRequest>(
                                              papyra::make_error(papyra::ipc::too_deep_message()))
                                        : request_from(message);
        if (!request) {
            writer.write(encode(call_id, papyra::ipc::reply_error(request.error())));
            continue;
        }
        router->dispatch(std::move(*request), papyra::ipc::CallOrigin::local(),
                         [&writer, call_id](papyra::ipc::InvokeReply reply) {
                             auto write = [&writer, call_id](papyra::ipc::InvokeReply whole) {
                                 writer.write(encode(call_id, std::move(whole)));
                             };
                             if (auto* streamed = std::get_if<papyra::ipc::JsonArrayStream>(&reply))
                                 return papyra::ipc::collect_streamed_array(streamed->stream, write);
                             write(std::move(reply));
                         });
    }
    // Destroying the services finishes their queues before the program ends.
    app.reset();
    router.reset();
    return 0;
}
