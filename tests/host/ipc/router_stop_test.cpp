#include "ipc/router.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace papyra::ipc {
namespace {

using Log = std::vector<std::string>;

// Keeps the calls it gets and answers them as it goes, as a worker with a
// queue does.
class QueueingService final : public Service {
public:
    QueueingService(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    ~QueueingService() override {
        for (auto& respond : queued_) respond(nlohmann::json(name_ + " answered"));
        log_.push_back(name_ + " gone");
    }
    void handle(InvokeRequest, Responder respond) override { queued_.push_back(std::move(respond)); }
    void queue(Responder respond) { queued_.push_back(std::move(respond)); }

private:
    std::string name_;
    Log& log_;
    std::vector<Responder> queued_;
};

// The shell stops the services before its own parts go: each answers what it
// still holds while they are there, the last registered (the SQL service)
// first.
TEST(RouterStop, EndsTheServicesLastRegisteredFirstEachAnsweringItsQueueAsItGoes) {
    Log log;
    auto first = std::make_unique<QueueingService>("first", log);
    auto last = std::make_unique<QueueingService>("last", log);
    const auto record = [&log](InvokeReply reply) { log.push_back(std::get<nlohmann::json>(reply).get<std::string>()); };
    first->queue(record);
    last->queue(record);
    Router router;
    router.add_service("first", std::move(first));
    router.add_service("last", std::move(last));

    router.stop_services();
    EXPECT_EQ(log, (Log{"last answered", "last gone", "first answered", "first gone"}));
}

}  // namespace
}  // namespace papyra::ipc
