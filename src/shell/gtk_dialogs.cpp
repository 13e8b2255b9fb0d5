/*
 * Shows message and file dialogs and reports each result through a callback. The public methods
 * move the request to the main thread, where a "_now" function builds the dialog, connects a
 * OneAnswer that owns the callback, and returns as soon as the dialog is shown. The response
 * handler later gives the answer and then lets the dialog go, which also frees the OneAnswer.
 */
#include "shell/gtk_dialogs.hpp"

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>

#include "platform/glib_handle.hpp"
#include "shell/main_thread.hpp"
#include "shell/main_window_registry.hpp"

namespace papyra::shell {
namespace {

using services::FileDialogMode;
using services::MessageChoice;
using Paths = std::vector<std::filesystem::path>;

// A request's one answer: the dialog's response gives it; a dialog that goes
// without one (its parent window closed) gives the fallback as it is freed.
template <class T>
class OneAnswer {
public:
    OneAnswer(std::function<void(Result<T>)> done, T fallback)
        : done_(std::move(done)), fallback_(std::move(fallback)) {}
    // After an answer was given, done_ is empty and this does nothing, so the callback can't run
    // twice.
    ~OneAnswer() { give(std::move(fallback_)); }
    OneAnswer(const OneAnswer&) = delete;
    OneAnswer& operator=(const OneAnswer&) = delete;

    void give(Result<T> answer) {
        if (!done_) return;
        // done_ is emptied before the callback runs, so a call to give from inside the callback
        // finds nothing left to answer.
        std::exchange(done_, nullptr)(std::move(answer));
    }

    // Hands the answer to a signal handler, which frees it with the handler.
    static void connect(gpointer instance, const char* signal, GCallback handler, std::unique_ptr<OneAnswer> answer) {
        // release passes ownership to the signal closure, whose destroy function deletes the
        // answer once the handler is disconnected, at the latest when the instance is disposed.
        g_signal_connect_data(
            instance, signal, handler, answer.release(),
            [](gpointer data, GClosure*) { delete static_cast<OneAnswer*>(data); }, GConnectFlags{});
    }

private:
    std::function<void(Result<T>)> done_;
    T fallback_;
};

GtkMessageType message_type(services::MessageKind kind) {
    switch (kind) {
        case services::MessageKind::Warning: return GTK_MESSAGE_WARNING;
        case services::MessageKind::Error: return GTK_MESSAGE_ERROR;
        case services::MessageKind::Info: break;
    }
    return GTK_MESSAGE_INFO;
}

// Button texts are mnemonics; a doubled underscore shows as itself.
std::string literal_label(const std::string& label) {
    // "a_b" becomes "a__b", which GTK draws as "a_b" instead of underlining the b.
    std::string text;
    for (const char c : label) {
        text += c;
        if (c == '_') text += '_';
    }
    return text;
}

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
    // Every response other than OK counts as Cancel, including the one GTK sends when the dialog
    // is closed or Escape is pressed.
    static_cast<OneAnswer<MessageChoice>*>(data)->give(response == GTK_RESPONSE_OK ? MessageChoice::Ok
                                                                                   : MessageChoice::Cancel);
    // Destroying the dialog disconnects this handler and releases the object behind data, so the
    // answer is given first.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void show_message_now(const services::MessageRequest& request, services::NativeDialogs::MessageDone done) {
    const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
    // The message is passed as an argument to "%s", so percent signs in it are shown and not read
    // as format directives.
    GtkWidget* dialog =
        gtk_message_dialog_new(main_window(), flags, message_type(request.kind),
                               request.confirm ? GTK_BUTTONS_NONE : GTK_BUTTONS_OK, "%s", request.message.c_str());
    // A confirmation starts without buttons and gets its two labelled ones here; a plain message
    // already has GTK's own OK button.
    if (request.confirm) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), literal_label(request.confirm->cancel).c_str(), GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(GTK_DIALOG(dialog), literal_label(request.confirm->ok).c_str(), GTK_RESPONSE_OK);
    }
    // Enter answers the choice that changes nothing: every confirmation's
    // cancel label is the safe one (a second "取消", or "新建页面" beside
    // "覆盖当前页"); Escape and closing the dialog answer it too.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), request.confirm ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK);
    if (!request.title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
    OneAnswer<MessageChoice>::connect(
        dialog, "response", G_CALLBACK(on_message_response),
        std::make_unique<OneAnswer<MessageChoice>>(std::move(done), MessageChoice::Cancel));
    gtk_window_present(GTK_WINDOW(dialog));
}

// "*.md" would miss "NOTES.MD": every letter matches either case.
std::string extension_pattern(const std::string& extension) {
    // "md" becomes "*.[mM][dD]" and "7z" becomes "*.7[zZ]"; characters that aren't letters are
    // copied as they are.
    std::string pattern = "*.";
    for (const char c : extension) {
        // std::isalpha is undefined for negative values, which a plain char can hold for bytes
        // above 127.
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalpha(byte)) {
            pattern += c;
            continue;
        }
        pattern += '[';
        pattern += static_cast<char>(std::tolower(byte));
        pattern += static_cast<char>(std::toupper(byte));
        pattern += ']';
    }
    return pattern;
}

void add_filters(GtkFileChooser* chooser, const std::vector<services::FileFilter>& filters) {
    for (const auto& filter : filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();  // floating: the chooser takes it
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const auto& extension : filter.extensions)
            gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
        gtk_file_chooser_add_filter(chooser, gtk_filter);
    }
}

void apply_default_path(GtkFileChooser* chooser, const services::FileRequest& request) {
    // A name to save under need not exist yet, so it is set as text, and folder and name apply
    // independently of each other.
    if (request.mode == FileDialogMode::Save) {
        if (request.folder) gtk_file_chooser_set_current_folder(chooser, request.folder->c_str());
        if (request.file_name) gtk_file_chooser_set_current_name(chooser, request.file_name->c_str());
        return;
    }
    // Preselecting a file to open needs its full path, hence both parts. When a directory is
    // chosen the file name is ignored, and a name without a folder has no effect here.
    if (request.folder && request.file_name && !request.directory) {
        gtk_file_chooser_set_filename(chooser, (*request.folder / *request.file_name).c_str());
    } else if (request.folder) {
        gtk_file_chooser_set_current_folder(chooser, request.folder->c_str());
    }
}

// The chooser's list is handed over together with a reference to each file, so both the nodes and
// the files are released.
void free_file_list(GSList* list) { g_slist_free_full(list, g_object_unref); }

// Only local files can be opened by path; anything else is left out.
Paths chosen_paths(GtkFileChooser* chooser) {
    const Handle<GSList, free_file_list> files(gtk_file_chooser_get_files(chooser));
    Paths paths;
    for (GSList* item = files.get(); item != nullptr; item = item->next) {
        const GCharPtr path(g_file_get_path(G_FILE(item->data)));
        // g_file_get_path returns null for a file without a local path.
        if (path) paths.emplace_back(path.get());
    }
    return paths;
}

void on_files_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    // Cancelling gives an empty list as a successful answer, the same value as the fallback, so
    // callers see no error.
    auto paths = response == GTK_RESPONSE_ACCEPT ? chosen_paths(GTK_FILE_CHOOSER(dialog)) : Paths{};
    static_cast<OneAnswer<Paths>*>(data)->give(std::move(paths));
    g_object_unref(dialog);  // the reference taken when it was made
}

void choose_files_now(const services::FileRequest& request, services::NativeDialogs::FilesDone done) {
    // Save wins over directory: a request with both set opens a save dialog.
    GtkFileChooserAction action = GTK_FILE_CHOOSER_ACTION_OPEN;
    if (request.mode == FileDialogMode::Save)
        action = GTK_FILE_CHOOSER_ACTION_SAVE;
    else if (request.directory)
        action = GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;

    // An empty title is passed as null, and so are both button labels, which leaves the texts to
    // GTK.
    GtkFileChooserNative* native = gtk_file_chooser_native_new(request.title.empty() ? nullptr : request.title.c_str(),
                                                               main_window(), action, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    auto* chooser = GTK_FILE_CHOOSER(native);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    // Overwriting matters only when saving and multiple selection only when opening, so
    // request.multiple is not used for a save.
    if (request.mode == FileDialogMode::Save)
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    else
        gtk_file_chooser_set_select_multiple(chooser, request.multiple);
    add_filters(chooser, request.filters);
    apply_default_path(chooser, request);
    // The handler is connected before the dialog is shown, so no response can come before there is
    // someone to take it.
    OneAnswer<Paths>::connect(native, "response", G_CALLBACK(on_files_response),
                              std::make_unique<OneAnswer<Paths>>(std::move(done), Paths{}));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

}  // namespace

void GtkDialogs::show_message(services::MessageRequest request, MessageDone done) {
    // The lambda owns the request and the callback, so it doesn't depend on the caller's arguments
    // still existing when it runs. It is mutable because done is moved out, so it may run only
    // once.
    run_on_main_thread([request = std::move(request), done = std::move(done)]() mutable {
        show_message_now(request, std::move(done));
    });
}

void GtkDialogs::choose_files(services::FileRequest request, FilesDone done) {
    run_on_main_thread([request = std::move(request), done = std::move(done)]() mutable {
        choose_files_now(request, std::move(done));
    });
}

}  // namespace papyra::shell
