/*
 * Serves a fixed byte range of an open descriptor as a GObject input stream. file_part_stream
 * creates the object, sets the range and moves the descriptor in; read_part then advances position
 * until it meets end. Closing the stream and finalizing it both go through close_fd, so the
 * descriptor is released even if nobody closes the stream.
 */
#include "shell/file_part_stream.hpp"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace papyra::shell {
namespace {

struct PapyraFilePartStream {
    GInputStream parent;
    int fd;
    // position and end are absolute file offsets, end being one past the last byte: offset 100
    // with length 50 gives 100 and 150.
    guint64 position;
    guint64 end;
};

struct PapyraFilePartStreamClass {
    GInputStreamClass parent_class;
};

G_DEFINE_TYPE(PapyraFilePartStream, papyra_file_part_stream, G_TYPE_INPUT_STREAM)

PapyraFilePartStream* self_of(gpointer stream) { return reinterpret_cast<PapyraFilePartStream*>(stream); }

void close_fd(PapyraFilePartStream* self) {
    if (self->fd >= 0) ::close(self->fd);
    // The -1 turns the later call, from finalize after close, into a no-op; otherwise it could
    // close a reused descriptor number.
    self->fd = -1;
}

gssize read_part(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable, GError** error) {
    auto* self = self_of(stream);
    if (g_cancellable_set_error_if_cancelled(cancellable, error)) return -1;
    // With position 140, end 150 and count 4096, wanted is 10. At the end it is 0, which GIO takes
    // as end of stream.
    const guint64 wanted = std::min<guint64>({count, self->end - self->position, G_MAXSSIZE});
    if (wanted == 0) return 0;
    for (;;) {
        const auto got = ::pread(self->fd, buffer, wanted, static_cast<off_t>(self->position));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int code = errno;
            g_set_error_literal(error, G_IO_ERROR, g_io_error_from_errno(code), g_strerror(code));
            return -1;
        }
        // The length was announced to the page already; a shorter body must
        // fail rather than end early.
        if (got == 0) {
            g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, "the file became shorter while it was read");
            return -1;
        }
        self->position += static_cast<guint64>(got);
        return got;
    }
}

gboolean close_part(GInputStream* stream, GCancellable*, GError**) {
    close_fd(self_of(stream));
    return TRUE;
}

void finalize(GObject* object) {
    close_fd(self_of(object));
    G_OBJECT_CLASS(papyra_file_part_stream_parent_class)->finalize(object);
}

void papyra_file_part_stream_class_init(PapyraFilePartStreamClass* type) {
    G_OBJECT_CLASS(type)->finalize = finalize;
    G_INPUT_STREAM_CLASS(type)->read_fn = read_part;
    G_INPUT_STREAM_CLASS(type)->close_fn = close_part;
}

// GObject zero-fills new instances, and 0 is a valid descriptor, so an unfilled stream must hold
// -1.
void papyra_file_part_stream_init(PapyraFilePartStream* self) { self->fd = -1; }

}  // namespace

GObjectPtr<GInputStream> file_part_stream(assets::FilePart part) {
    auto* stream = self_of(g_object_new(papyra_file_part_stream_get_type(), nullptr));
    stream->position = part.offset;
    stream->end = part.offset + part.length;
    stream->fd = part.fd.release();
    return adopt(G_INPUT_STREAM(stream));
}

}  // namespace papyra::shell
