#include "services/sql/migration_checksum.hpp"

#include <openssl/evp.h>

namespace papyra::services::sql {

Result<std::vector<std::uint8_t>> migration_checksum(std::string_view sql) {
    std::vector<std::uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(sql.data(), sql.size(), digest.data(), &size, EVP_sha384(), nullptr) != 1)
        return make_error("SHA-384 digest of a migration failed");
    digest.resize(size);
    return digest;
}

}  // namespace papyra::services::sql
