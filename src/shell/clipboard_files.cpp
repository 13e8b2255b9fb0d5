/*
 * Reads the clipboard in falling order of preference: local files, then an image, then text. Each
 * GTK callback either delivers a reply, which ends the read, or requests the next kind. The
 * ClipboardRead is owned by one step at a time, released into the request and taken back by the
 * callback.
 */
#include "shell/clipboard_files.hpp"

#include <memory>
#include <string>
#include <utility>

#include "platform/glib_handle.hpp"
#include "services/fs/handed_files.hpp"
#include "shell/handed_files_page.hpp"

namespace papyra::shell {
namespace {

// One paste's request, passed through GTK's callbacks one step after another.
struct ClipboardRead {
    // Only a reference, so the state has to outlive a request that is still pending.
    Application::State& state;
    ClipboardFilesSink deliver;
};
using ReadPtr = std::unique_ptr<ClipboardRead>;

GtkClipboard* clipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

void answer(ReadPtr read, std::vector<services::fs::HandedFile> files) {
    nlohmann::json reply{
        {"files", park_handed_files(read->state.byte_channel, read->state.handed_files, std::move(files))}};
    read->deliver(std::move(reply));
}

void on_text(GtkClipboard*, const gchar* text, gpointer data) {
    // Takes back the ownership released by the previous step, so the read is freed on return.
    ReadPtr read(static_cast<ClipboardRead*>(data));
    nlohmann::json reply{{"files", nlohmann::json::array()}};
    if (text != nullptr) reply["text"] = text;
    read->deliver(std::move(reply));
}

void on_image(GtkClipboard*, GdkPixbuf* image, gpointer data) {
    ReadPtr read(static_cast<ClipboardRead*>(data));
    gchar* buffer = nullptr;
    gsize size = 0;
    // No image, or one that cannot be encoded as PNG, falls through to text.
    if (image == nullptr || !gdk_pixbuf_save_to_buffer(image, &buffer, &size, "png", nullptr, nullptr)) {
        gtk_clipboard_request_text(clipboard(), on_text, read.release());
        return;
    }
    // GLib allocated the buffer; this frees it on return, after the bytes have been copied below.
    const GCharPtr png(buffer);
    ipc::Bytes bytes(reinterpret_cast<const std::uint8_t*>(png.get()),
                     reinterpret_cast<const std::uint8_t*>(png.get()) + size);
    std::vector<services::fs::HandedFile> files;
    files.push_back({"image.png", "image/png", std::move(bytes), std::nullopt, 0});
    answer(std::move(read), std::move(files));
}

void on_uris(GtkClipboard*, gchar** uris, gpointer data) {
    ReadPtr read(static_cast<ClipboardRead*>(data));
    std::string list;
    for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) list.append(*uri).append("\r\n");
    const auto paths = services::fs::local_paths_in_uri_list(list);
    // Copied web addresses name no local file, so they also move on to the image step.
    if (paths.empty()) {
        gtk_clipboard_request_image(clipboard(), on_image, read.release());
        return;
    }
    answer(std::move(read), services::fs::find_handed_files(paths));
}

}  // namespace

void read_clipboard_files(Application::State& state, ClipboardFilesSink deliver) {
    auto read = std::make_unique<ClipboardRead>(ClipboardRead{state, std::move(deliver)});
    // Returns without waiting; on_uris now owns the read.
    gtk_clipboard_request_uris(clipboard(), on_uris, read.release());
}

}  // namespace papyra::shell
