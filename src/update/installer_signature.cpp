/*
 * Checks the trailer at the end of an installer and builds that same trailer for signing. Checking
 * maps the open file, finds the trailer by counting back its fixed size from the end, and compares
 * the cheap fields before running Ed25519 over everything in front of it. Signing lays out the
 * same three fields from a PEM key, so the offsets in both directions must change together.
 * OpenSSL objects and the mapping sit in owning types, which is why the early returns need no
 * cleanup.
 */
#include "update/installer_signature.hpp"

#include <cstring>
#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace papyra::update {
namespace {

constexpr char kUnsigned[] = "安装包未签名";
constexpr char kNotVerified[] = "安装包签名校验失败";

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// The file mapped read-only: an installer may be far larger than memory is
// comfortable holding, and Ed25519 signs the whole message at once.
class MappedFile {
public:
    MappedFile(int fd, std::size_t size) : size_(size) {
        // The mapping starts at offset 0 whatever the descriptor's read position is. mmap refuses
        // a size of zero; on failure `data_` stays null, which the caller must test before
        // reading.
        void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) data_ = static_cast<const unsigned char*>(data);
    }
    ~MappedFile() {
        if (data_ != nullptr) ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    // A copy would unmap the same pages a second time.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_;
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint64_t read_little_endian(const unsigned char* bytes) {
    std::uint64_t value = 0;
    // Starts at the last byte, the most significant one: 2C 01 followed by six zeros gives 0x012C,
    // which is 300.
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

bool verifies(const PublisherKey& key, const unsigned char* signature, const unsigned char* message,
              std::size_t length) {
    PkeyPtr public_key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
    MdCtxPtr context(EVP_MD_CTX_new());
    if (!public_key || !context) return false;
    // The digest argument stays null because Ed25519 does its own hashing; for the same reason the
    // message goes in with one call rather than in updates.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) != 1) return false;
    return EVP_DigestVerify(context.get(), signature, kSignatureSize, message, length) == 1;
}

}  // namespace

std::optional<PublisherKey> parse_publisher_key(std::string_view hex) {
    PublisherKey key{};
    // Settles the length first, so that `2 * i + 1` below stays inside the text.
    if (hex.size() != 2 * key.size()) return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = hex_digit(hex[2 * i]);
        const int low = hex_digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit is the high half: "a7" gives 10 * 16 + 7 = 167.
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return key;
}

Result<void> verify_installer_signature(int fd, const std::optional<PublisherKey>& key) {
    if (!key) return make_error(kNoPublisherKey);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return make_error(kNotVerified);
    const auto size = static_cast<std::size_t>(status.st_size);
    // Must come before the subtractions below, which would wrap around for a file shorter than the
    // 88-byte trailer.
    if (size < kSignatureTrailerSize) return make_error(kUnsigned);

    const MappedFile file(fd, size);
    if (file.data() == nullptr) return make_error(kNotVerified);
    // In a file of 1000 bytes the signature starts at 912, the length at 976 and the magic at 984.
    const unsigned char* trailer = file.data() + size - kSignatureTrailerSize;
    const unsigned char* magic = trailer + kSignatureSize + 8;
    // Without the magic the file counts as unsigned; a mismatch after this point is reported as a
    // failed verification instead.
    if (std::memcmp(magic, kSignatureMagic.data(), kSignatureMagic.size()) != 0) return make_error(kUnsigned);
    const std::size_t signed_length = size - kSignatureTrailerSize;
    // The signature covers only the bytes before the trailer, so the length field needs this
    // comparison of its own.
    if (read_little_endian(trailer + kSignatureSize) != signed_length) return make_error(kNotVerified);
    if (!verifies(*key, trailer, file.data(), signed_length)) return make_error(kNotVerified);
    return {};
}

Result<std::string> signature_trailer(std::string_view installer, std::string_view private_key_pem) {
    BioPtr bio(BIO_new_mem_buf(private_key_pem.data(), static_cast<int>(private_key_pem.size())));
    PkeyPtr private_key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // PEM can hold other kinds of private key, such as RSA, whose signatures would not fit this
    // layout.
    if (!private_key || EVP_PKEY_get_id(private_key.get()) != EVP_PKEY_ED25519) {
        return make_error("not an Ed25519 private key in PEM form");
    }
    MdCtxPtr context(EVP_MD_CTX_new());
    std::string trailer(kSignatureTrailerSize, '\0');
    auto* signature = reinterpret_cast<unsigned char*>(trailer.data());
    // Goes in as the room available and comes back as the number of bytes written.
    std::size_t signature_size = kSignatureSize;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, private_key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature, &signature_size,
                       reinterpret_cast<const unsigned char*>(installer.data()), installer.size()) != 1 ||
        signature_size != kSignatureSize) {
        return make_error("signing failed");
    }
    std::uint64_t length = installer.size();
    // Lowest byte first, as `read_little_endian` expects: 300 is stored as 2C 01 and six zeros.
    for (std::size_t i = 0; i < 8; ++i, length >>= 8) trailer[kSignatureSize + i] = static_cast<char>(length & 0xFF);
    trailer.replace(kSignatureSize + 8, kSignatureMagic.size(), kSignatureMagic);
    return trailer;
}

}  // namespace papyra::update
