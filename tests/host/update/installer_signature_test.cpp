/*
 * Signs small installers with test keys, changes some of them and checks what
 * verify_installer_signature says about each. The signature is a trailer of fixed size behind the
 * installer's bytes, so signed content is one byte string that verify_bytes writes to a temporary
 * file and hands over as an open descriptor.
 */
#include "update/installer_signature.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "signed_fixture.hpp"

namespace papyra::update {
namespace {

using papyra::testing::signed_bytes;
using papyra::testing::test_publisher_key;

Result<void> verify_bytes(const std::string& bytes, const std::optional<PublisherKey>& key) {
    char path[] = "/tmp/papyra-signature-XXXXXX";
    const int fd = ::mkstemp(path);
    // EXPECT is needed here, since the ASSERT macros return without a value and do not compile in
    // a function that returns a result.
    EXPECT_GE(fd, 0);
    papyra::testing::write_file(path, bytes);
    auto result = verify_installer_signature(fd, key);
    ::close(fd);
    ::unlink(path);
    return result;
}

TEST(InstallerSignature, OnlyTheInstallerSignedWithThePublisherKeyVerifies) {
    const std::string installer = "#!/bin/sh\nexit 0\n";
    const std::string good = signed_bytes(installer);
    std::string tampered = good;
    // Changes the "b" of "/bin" and keeps the length, so the trailer stays intact and only the
    // signed content differs.
    tampered[3] = 'X';
    std::string wrong_length = good;
    // The trailer is still at the end, but the content before it is now one byte longer than what
    // was signed.
    wrong_length.insert(0, "!");
    const struct {
        const char* name;
        std::string bytes;
        std::optional<PublisherKey> key;
        const char* error;  // null: verifies
    } cases[] = {
        {"good", good, test_publisher_key(), nullptr},
        {"empty installer", signed_bytes(""), test_publisher_key(), nullptr},
        {"no key configured", good, std::nullopt, "未配置发布者公钥，无法校验安装包"},
        {"unsigned", installer, test_publisher_key(), "安装包未签名"},
        {"unsigned and empty", "", test_publisher_key(), "安装包未签名"},
        {"tampered", tampered, test_publisher_key(), "安装包签名校验失败"},
        {"bytes put in front", wrong_length, test_publisher_key(), "安装包签名校验失败"},
        {"signed with another key", signed_bytes(installer, "other-key.pem"), test_publisher_key(),
         "安装包签名校验失败"},
    };
    for (const auto& [name, bytes, key, error] : cases) {
        const auto result = verify_bytes(bytes, key);
        if (error == nullptr) {
            // The text after << is evaluated only when the check fails, so error() is not called
            // on a successful result.
            EXPECT_TRUE(result.ok()) << name << ": " << result.error();
        } else {
            ASSERT_FALSE(result.ok()) << name;
            EXPECT_EQ(result.error(), error) << name;
        }
    }
}

// Both letter cases are accepted; 63 digits, or 64 characters with one outside the hex range, are
// not.
TEST(InstallerSignature, PublisherKeyIsSixtyFourHexDigits) {
    const std::string hex(64, 'a');
    EXPECT_TRUE(parse_publisher_key(hex).has_value());
    EXPECT_TRUE(parse_publisher_key(std::string(64, 'F')).has_value());
    EXPECT_FALSE(parse_publisher_key("").has_value());
    EXPECT_FALSE(parse_publisher_key(hex.substr(1)).has_value());
    EXPECT_FALSE(parse_publisher_key(hex.substr(1) + "g").has_value());
}

TEST(InstallerSignature, SigningNeedsAnEd25519Key) {
    EXPECT_FALSE(signature_trailer("x", "not a key").ok());
    EXPECT_EQ(signature_trailer("x", papyra::testing::signing_file("test-publisher-key.pem"))->size(),
              kSignatureTrailerSize);
}

}  // namespace
}  // namespace papyra::update
