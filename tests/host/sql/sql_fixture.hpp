// An SQL service set up against a fresh configuration folder (XDG_CONFIG_HOME
// points into a temporary folder), calls that wait for the service's answer,
// and a way to look at a database file directly through SQLite, apart from
// the service.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "ipc/invoke.hpp"
#include "lib/schema_migrations.hpp"
#include "services/sql/sql_service.hpp"

namespace papyra::sql_test {

inline constexpr char kUrl[] = "sqlite:papyra.db";
inline constexpr char kRecordTable[] = "_papyra_migrations";

class SqlServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path config_folder() const { return root_ / "com.papyra.local"; }
    std::filesystem::path database_file() const { return config_folder() / "papyra.db"; }

    // Replaces the service by a new one set up with these migrations for kUrl
    // and this preload list, as a program start does.
    Result<void> start(std::vector<SchemaMigration> migrations = schema_migrations(),
                       nlohmann::json preload = nlohmann::json::array({kUrl}));

    // Sends without waiting for the answer.
    std::future<ipc::InvokeReply> send(const std::string& command, nlohmann::json args);
    // The answer's value; a failed call fails the test.
    nlohmann::json call(const std::string& command, nlohmann::json args);
    // The answer's error text; a successful call fails the test.
    std::string call_error(const std::string& command, nlohmann::json args);
    nlohmann::json execute(const std::string& query, nlohmann::json values = nlohmann::json::array());
    nlohmann::json select(const std::string& query, nlohmann::json values = nlohmann::json::array());

    std::filesystem::path root_;
    std::unique_ptr<services::SqlService> service_;

private:
    std::optional<std::string> saved_home_;
    std::optional<std::string> saved_config_home_;
};

// The answer of a call sent earlier; waits at most a few seconds for it.
ipc::InvokeReply wait_for(std::future<ipc::InvokeReply>& answer);

// The JSON value of a successful reply, whichever form it came in.
nlohmann::json reply_value(const ipc::InvokeReply& reply);

// Rows of `query` as text ("NULL" for NULL), read with a connection of its own.
std::vector<std::vector<std::string>> inspect(const std::filesystem::path& file, const std::string& query);
// Runs `script` on the file with a connection of its own; fails the test on error.
void run_script(const std::filesystem::path& file, const std::string& script);

}  // namespace papyra::sql_test
