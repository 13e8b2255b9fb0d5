/*
 * Maps random ids to source paths for a limited time, under one mutex so that several threads may
 * offer and look up.
 */
#include "services/stored_files/handed_file_registry.hpp"

#include <utility>

#include "ipc/invoke_key.hpp"

namespace papyra::services::stored_files {

std::string HandedFileRegistry::offer(std::filesystem::path source, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    std::erase_if(entries_, [now](const auto& entry) { return entry.second.expires <= now; });
    auto id = ipc::generate_invoke_key();
    entries_.emplace(id, Entry{std::move(source), now + kLifetime});
    return id;
}

std::optional<std::filesystem::path> HandedFileRegistry::find(const std::string& id, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    const auto found = entries_.find(id);
    // Only offer() removes entries, so a stale one can still be here. A hit leaves the entry in
    // place, so an id works repeatedly until it expires.
    if (found == entries_.end() || found->second.expires <= now) return std::nullopt;
    return found->second.source;
}

}  // namespace papyra::services::stored_files
