// Installers for the signature and launch tests, signed with the key pair
// kept under tests/signing (or the other key there, which the build does
// not trust).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "update/installer_signature.hpp"

namespace papyra::testing {

inline std::string signing_file(const std::string& name) {
    std::ifstream in(std::string(PAPYRA_TEST_SIGNING_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline update::PublisherKey test_publisher_key() {
    auto hex = signing_file("test-publisher-key.pub");
    hex.erase(hex.find_last_not_of("\n") + 1);
    return update::parse_publisher_key(hex).value();
}

inline std::string signed_bytes(const std::string& payload, const char* key_file = "test-publisher-key.pem") {
    auto trailer = update::signature_trailer(payload, signing_file(key_file));
    EXPECT_TRUE(trailer.ok()) << trailer.error();
    return payload + (trailer.ok() ? *trailer : std::string());
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace papyra::testing
