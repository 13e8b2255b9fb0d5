// Signs a release's installer for the update check:
//
//   papyra-sign-installer sign <private-key.pem> <installer> <signed-installer>
//       writes the installer followed by its signature trailer;
//   papyra-sign-installer public-key <private-key.pem>
//       prints the public key as the build's PAPYRA_UPDATE_PUBLIC_KEY takes it.
//
// The private key is an Ed25519 key in PEM form (openssl genpkey -algorithm ed25519).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "update/installer_signature.hpp"

namespace {

// Appends a signature trailer to an installer, or prints the public half of a key as hex. main
// picks the command by its name and exact argument count, and the command loads its inputs whole
// through read_file, which gives nullopt when a file cannot be opened. Errors go through fail,
// whose 1 is returned up to main as the exit status.
std::optional<std::string> read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int fail(const std::string& message) {
    std::cerr << "papyra-sign-installer: " << message << '\n';
    return 1;
}

int sign(const char* key_path, const char* installer_path, const char* output_path) {
    const auto key = read_file(key_path);
    if (!key) return fail(std::string("cannot read ") + key_path);
    const auto installer = read_file(installer_path);
    if (!installer) return fail(std::string("cannot read ") + installer_path);
    // Made before the output is opened, so a rejected key leaves an existing output file
    // untouched.
    auto trailer = papyra::update::signature_trailer(*installer, *key);
    if (!trailer) return fail(trailer.error());
    std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
    out << *installer << *trailer;
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // only then, such as on a full disk.
    out.close();
    if (!out) return fail(std::string("cannot write ") + output_path);
    return 0;
}

int print_public_key(const char* key_path) {
    const auto pem = read_file(key_path);
    if (!pem) return fail(std::string("cannot read ") + key_path);
    // The BIO reads from pem's buffer without copying it, so pem has to outlive bio.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    unsigned char raw[32];
    std::size_t size = sizeof raw;
    // The null check must come first, as the later calls use the key. size goes in as the buffer's
    // capacity and comes back as the key's length.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519 ||
        EVP_PKEY_get_raw_public_key(key.get(), raw, &size) != 1 || size != sizeof raw) {
        return fail("not an Ed25519 private key in PEM form");
    }
    // Two digits for each byte, zero-padded: 10 prints as "0a", and 32 bytes give 64 characters.
    for (const unsigned char byte : raw) std::printf("%02x", byte);
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    // argc counts the program name and the command, so three paths make 5.
    if (command == "sign" && argc == 5) return sign(argv[2], argv[3], argv[4]);
    if (command == "public-key" && argc == 3) return print_public_key(argv[2]);
    return fail(
        "usage: papyra-sign-installer sign <private-key.pem> <installer> <signed-installer>\n"
        "       papyra-sign-installer public-key <private-key.pem>");
}
