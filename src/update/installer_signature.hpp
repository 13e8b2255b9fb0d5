// The code signature of a downloaded installer. Linux has no system verifier
// for programs, so a release carries its own: an Ed25519 signature over the
// installer's bytes, appended after them with a fixed trailer
//
//   installer bytes | signature (64) | installer length (8, little-endian) | "PAPYRA-SIGNED-V1"
//
// and checked against the publisher's public key, which the program is built
// with. Without a key nothing verifies. ELF programs, AppImages and scripts
// ending in an explicit exit run unchanged with the trailer after them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace papyra::update {

inline constexpr std::string_view kSignatureMagic = "PAPYRA-SIGNED-V1";
inline constexpr std::size_t kSignatureSize = 64;
inline constexpr std::size_t kSignatureTrailerSize = kSignatureSize + 8 + kSignatureMagic.size();

using PublisherKey = std::array<std::uint8_t, 32>;

// The answer of a build without a publisher key, which can start no
// installer and so neither looks for nor downloads one.
inline constexpr char kNoPublisherKey[] = "未配置发布者公钥，无法校验安装包";

// A raw Ed25519 public key written as 64 hexadecimal digits; nothing for an
// empty or malformed text.
std::optional<PublisherKey> parse_publisher_key(std::string_view hex);

// Checks the open file `fd` from its start; the error says why it fails.
Result<void> verify_installer_signature(int fd, const std::optional<PublisherKey>& key);

// The trailer that signs `installer` with an Ed25519 private key in PEM form.
Result<std::string> signature_trailer(std::string_view installer, std::string_view private_key_pem);

}  // namespace papyra::update
