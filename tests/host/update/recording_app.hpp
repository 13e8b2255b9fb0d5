// The application handle as the update commands see it, for their tests: a
// real task pool, and a record of the events emitted and the exits asked for.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ipc/app_handle.hpp"
#include "ipc/invoke.hpp"
#include "lib/app_command_handler.hpp"

namespace papyra::testing {

class RecordingApp final : public ipc::AppHandle {
public:
    struct Exit {
        int code;
        std::chrono::steady_clock::time_point at;
    };

    void run_task(TaskPool::Task task) override { pool_.post(std::move(task)); }

    Result<void> emit(const std::string& event, const nlohmann::json& payload) override {
        std::lock_guard lock(mutex_);
        events_.push_back({{"event", event}, {"payload", payload}});
        return {};
    }

    ExitRequester exit_requester() override {
        return [this](int code) {
            std::lock_guard lock(mutex_);
            exits_.push_back({code, std::chrono::steady_clock::now()});
            changed_.notify_all();
            return true;
        };
    }

    std::vector<nlohmann::json> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

    // The first exit asked for within `wait`, if any.
    std::optional<Exit> wait_for_exit(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, wait, [this] { return !exits_.empty(); })) return std::nullopt;
        return exits_.front();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<nlohmann::json> events_;
    std::vector<Exit> exits_;
    TaskPool pool_{2};  // last: joined before the records go
};

// One call of a program command and its one reply, waited for.
class CommandCall {
public:
    CommandCall(const ipc::CommandHandler& handler, RecordingApp& app, std::string command, nlohmann::json args) {
        ipc::InvokeRequest request;
        request.command_key = request.command = std::move(command);
        request.args = std::move(args);
        ipc::Responder respond = [this](ipc::InvokeReply reply) {
            std::lock_guard lock(mutex_);
            replies_.push_back({std::move(reply), std::chrono::steady_clock::now()});
            changed_.notify_all();
        };
        handled_ = handler(request, respond, app);
    }

    bool handled() const { return handled_; }

    // The JSON reply, or the error text prefixed with "error: ".
    nlohmann::json reply(std::chrono::seconds wait = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, wait, [this] { return !replies_.empty(); })) return "no reply";
        auto& reply = replies_.front().reply;
        if (auto* error = std::get_if<ipc::InvokeError>(&reply)) return "error: " + error->message;
        if (auto* value = std::get_if<nlohmann::json>(&reply)) return *value;
        return "bytes";
    }

    std::chrono::steady_clock::time_point replied_at() {
        std::lock_guard lock(mutex_);
        return replies_.front().at;
    }

private:
    struct Reply {
        ipc::InvokeReply reply;
        std::chrono::steady_clock::time_point at;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Reply> replies_;
    bool handled_ = false;
};

}  // namespace papyra::testing
