// Calls a service the way the router does, for services that answer before
// `handle` returns. The answer is the call's JSON value or its error text;
// a byte reply, no reply or a second reply is reported as an error too.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "ipc/invoke.hpp"
#include "ipc/service.hpp"

namespace papyra::testing {

inline Result<nlohmann::json> call_service(ipc::Service& service, std::string command,
                                           nlohmann::json args = nlohmann::json::object()) {
    ipc::InvokeRequest request;
    request.command = std::move(command);
    request.args = std::move(args);
    request.window_label = "main";
    request.webview_label = "main";
    std::vector<ipc::InvokeReply> replies;
    service.handle(std::move(request), [&replies](ipc::InvokeReply reply) { replies.push_back(std::move(reply)); });

    if (replies.size() != 1) return make_error("answered " + std::to_string(replies.size()) + " times");
    if (auto* error = std::get_if<ipc::InvokeError>(&replies.front())) return make_error(error->message);
    if (auto* value = std::get_if<nlohmann::json>(&replies.front())) return std::move(*value);
    return make_error("answered with bytes");
}

}  // namespace papyra::testing
