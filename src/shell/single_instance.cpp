/*
 * Registers a GApplication under a name derived from the identifier and the database folder, and
 * reads from the outcome whether this start is the first. The first start then listens for
 * activation; a later one sends it.
 */
#include "shell/single_instance.hpp"

#include <string>
#include <utility>

namespace papyra::shell {
namespace {

// A bus name element: letters, digits, "_" and "-", not starting with a digit.
std::string application_id(const std::string& identifier, const std::filesystem::path& database_folder) {
    GCharPtr digest(g_compute_checksum_for_string(G_CHECKSUM_SHA256, database_folder.c_str(), -1));
    // The digest is cut to 16 hex digits to keep the name short; "data" in front keeps the last
    // element from starting with a digit.
    return identifier + ".data" + std::string(digest.get()).substr(0, 16);
}

}  // namespace

SingleInstance::SingleInstance(const std::string& identifier, const std::filesystem::path& database_folder)
    : application_(adopt(g_application_new(application_id(identifier, database_folder).c_str(),
                                           G_APPLICATION_DEFAULT_FLAGS))) {
    GError* error = nullptr;
    // A failed registration (no bus to ask) leaves this start on its own.
    if (!g_application_register(application_.get(), nullptr, &error)) {
        // Frees the error; first_ keeps its initial true.
        GErrorPtr owned(error);
        return;
    }
    first_ = !g_application_get_is_remote(application_.get());
}

void SingleInstance::on_handover(std::function<void()> bring_forward) {
    bring_forward_ = std::move(bring_forward);
    // The signal holds the address of the member, so this object must not be moved afterwards.
    g_signal_connect(application_.get(), "activate", G_CALLBACK(+[](GApplication*, gpointer data) {
                         (*static_cast<std::function<void()>*>(data))();
                     }),
                     &bring_forward_);
}

void SingleInstance::hand_over() const {
    g_application_activate(application_.get());
    // Activation is only queued on the connection; without the flush, a process that ends right
    // away could lose it.
    if (GDBusConnection* bus = g_application_get_dbus_connection(application_.get()))
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

}  // namespace papyra::shell
