#include "services/sql/migration_checksum.hpp"

#include <glib.h>

#include <memory>

namespace papyra::services::sql {
namespace {

struct ChecksumFree {
    void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};

}  // namespace

// GLib's digest rather than OpenSSL's: the migrations are checked at every
// start, and OpenSSL would set up its providers (and touch most of its
// code) for this alone.
Result<std::vector<std::uint8_t>> migration_checksum(std::string_view sql) {
    const std::unique_ptr<GChecksum, ChecksumFree> checksum(g_checksum_new(G_CHECKSUM_SHA384));
    if (!checksum) return make_error("SHA-384 digest of a migration failed");
    g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(sql.data()), static_cast<gssize>(sql.size()));
    std::vector<std::uint8_t> digest(static_cast<std::size_t>(g_checksum_type_get_length(G_CHECKSUM_SHA384)));
    gsize size = digest.size();
    g_checksum_get_digest(checksum.get(), digest.data(), &size);
    digest.resize(size);
    return digest;
}

}  // namespace papyra::services::sql
