// Owning handles for libzip's archive and entry objects.
#pragma once

#include <memory>

#include <zip.h>

namespace papyra::services::archive {

struct ZipDiscard {
    // Discarding never writes: an archive is written only by an explicit zip_close.
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipEntryClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipEntryHandle = std::unique_ptr<zip_file_t, ZipEntryClose>;

}  // namespace papyra::services::archive
