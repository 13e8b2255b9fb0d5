/*
 * Offers two paths to a registry and looks them up again by the ids it returned. Each call takes
 * the time as an argument, so expiry is checked without waiting.
 */
#include "services/stored_files/handed_file_registry.hpp"

#include <gtest/gtest.h>

namespace papyra::services::stored_files {
namespace {

TEST(HandedFileRegistry, NamesEachHandedFileByAnIdOfItsOwnUntilItExpires) {
    HandedFileRegistry registry;
    const auto now = HandedFileRegistry::Clock::now();
    const auto photo = registry.offer("/home/ada/photo.png", now);
    const auto notes = registry.offer("/home/ada/notes.md", now);
    EXPECT_NE(photo, notes);
    EXPECT_EQ(photo.size(), 32u);
    EXPECT_EQ(registry.find(photo, now), std::filesystem::path("/home/ada/photo.png"));
    EXPECT_EQ(registry.find(notes, now + HandedFileRegistry::kLifetime / 2), std::filesystem::path("/home/ada/notes.md"));
    // The lifetime's end is exclusive: an id works at half of kLifetime but no longer at exactly
    // kLifetime.
    EXPECT_FALSE(registry.find(photo, now + HandedFileRegistry::kLifetime));
    EXPECT_FALSE(registry.find("/home/ada/photo.png", now));
    EXPECT_FALSE(registry.find("", now));
}

}  // namespace
}  // namespace papyra::services::stored_files
