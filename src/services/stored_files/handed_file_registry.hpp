// The files on the disk that the user handed the page (a drop or a paste
// from another program), known to the page only by an id. The page stores
// one by naming its id, and the host copies the file itself, so its bytes
// never travel into the page and back. An id names only a file the user
// handed over: the page cannot make the host copy any other. Entries expire.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace papyra::services::stored_files {

class HandedFileRegistry {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::minutes kLifetime{10};

    // A new random id for the file.
    std::string offer(std::filesystem::path source, Clock::time_point now = Clock::now());
    std::optional<std::filesystem::path> find(const std::string& id, Clock::time_point now = Clock::now());

private:
    struct Entry {
        std::filesystem::path source;
        Clock::time_point expires;
    };

    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

}  // namespace papyra::services::stored_files
