// A file-system service set up as the program sets it up: the real permission
// tables, and folders resolved from an environment whose HOME and XDG folders
// point into a fresh temporary folder. Calls carry the grants that the
// permission check selects for the window "main" on the application's own
// page, exactly as the router hands them on.
#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "context/app_context.hpp"
#include "ipc/invoke.hpp"
#include "platform/base_directory.hpp"
#include "services/fs/fs_service.hpp"

namespace papyra::fs_test {

class FsServiceTest : public ::testing::Test {
protected:
    FsServiceTest();

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path home() const { return root_ / "home"; }
    std::filesystem::path documents() const { return home() / "Documents"; }
    // Also the application's local data folder, where WebKit keeps its data.
    std::filesystem::path app_data() const { return root_ / "data" / "com.papyra.local"; }

    // A JSON call; refused calls answer with the refusal, as the router does.
    std::future<ipc::InvokeReply> send(const std::string& command, nlohmann::json args);
    ipc::InvokeReply call(const std::string& command, nlohmann::json args);
    // Any request; command_key, labels and grants are filled in.
    ipc::InvokeReply call(ipc::InvokeRequest request);
    // A byte-channel write: the body, the URI-encoded path header and, when
    // given, the options header.
    ipc::InvokeReply send_bytes(const std::string& command, const std::string& path, ipc::Bytes body,
                                std::optional<std::string> options = std::nullopt);

    std::filesystem::path root_;

private:
    std::future<ipc::InvokeReply> send(ipc::InvokeRequest request);

    AppContext context_;
    std::unique_ptr<services::FsService> service_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_environment_;
};

// The parts of a reply; each fails the test when the reply is of another kind.
nlohmann::json value_of(const ipc::InvokeReply& reply);
ipc::Bytes bytes_of(const ipc::InvokeReply& reply);
std::string error_of(const ipc::InvokeReply& reply);

ipc::Bytes to_bytes(std::string_view text);
// Files made and read directly, apart from the service.
void put_file(const std::filesystem::path& path, std::string_view content);
std::string file_text(const std::filesystem::path& path);
// Every entry below `folder`: its content for a file, "<folder>" or
// "<link to …>" or "<special>" for the others.
std::map<std::string, std::string> tree_of(const std::filesystem::path& folder);

}  // namespace papyra::fs_test
