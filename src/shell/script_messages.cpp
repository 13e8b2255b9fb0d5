#include "shell/script_messages.hpp"

#include <memory>
#include <string>

#include "ipc/wire.hpp"
#include "platform/glib_handle.hpp"
#include "platform/heap_release.hpp"
#include "shell/main_thread.hpp"
#include "shell/page_call.hpp"

namespace papyra::shell {
namespace {

using ReplyPtr = Handle<WebKitScriptMessageReply, webkit_script_message_reply_unref>;

// Keeps the reply and the message's own JavaScript context together: the
// reply value must be made in that context.
struct PendingReply {
    ReplyPtr reply;
    GObjectPtr<JSCContext> context;
};

// Made from the text's own bytes, handed over with their length: the piece
// is neither copied nor measured again on its way into the page.
GObjectPtr<JSCValue> string_value(JSCContext* context, std::string text) {
    auto owned = std::make_unique<std::string>(std::move(text));
    auto* data = owned->data();
    const auto size = owned->size();
    GBytesPtr bytes(g_bytes_new_with_free_func(
        data, size, [](gpointer kept) { delete static_cast<std::string*>(kept); }, owned.release()));
    return adopt(jsc_value_new_string_from_bytes(context, bytes.get()));
}

void return_piece(const PendingReply& pending, ipc::PieceAnswer answer) {
    const bool drained = answer.drained;
    JSCContext* context = pending.context.get();
    auto value = [&] {
        auto text = ipc::piece_answer_text(std::move(answer));
        return text ? string_value(context, std::move(*text)) : adopt(jsc_value_new_null(context));
    }();
    webkit_script_message_reply_return_value(pending.reply.get(), value.get());
    // The pieces of a long reply were megabytes the allocator keeps otherwise.
    if (drained) platform::release_free_heap();
}

// A piece of a long reply is answered with its text as soon as it is
// written; null when it was taken already or never parked.
void answer_piece(Application::State& state, const ipc::PieceRequest& request,
                  std::shared_ptr<PendingReply> pending) {
    state.byte_channel.take_piece(request.id, request.index, [pending](ipc::PieceAnswer answer) {
        run_on_main_thread([pending, answer = std::move(answer)]() mutable { return_piece(*pending, std::move(answer)); });
    });
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
    auto& state = *static_cast<Application::State*>(data);
    if (!jsc_value_is_string(message)) return TRUE;
    GCharPtr text(jsc_value_to_string(message));
    auto reading = ipc::read_page_message(text.get(), state.invoke_key);
    // Without the key the call is dropped: WebKit then settles the promise
    // with undefined, which carries nothing.
    if (std::holds_alternative<ipc::NotACall>(reading)) return TRUE;
    auto pending = std::make_shared<PendingReply>(
        PendingReply{ReplyPtr(webkit_script_message_reply_ref(reply)),
                     GObjectPtr<JSCContext>(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))))});
    if (auto* piece = std::get_if<ipc::PieceRequest>(&reading)) {
        answer_piece(state, *piece, std::move(pending));
        return TRUE;
    }

    auto deliver = [pending](const std::string& envelope) {
        auto value = adopt(jsc_value_new_string(pending->context.get(), envelope.c_str()));
        webkit_script_message_reply_return_value(pending->reply.get(), value.get());
    };
    if (auto* refused = std::get_if<ipc::InvokeError>(&reading)) {
        deliver(ipc::encode_reply(std::move(*refused), state.byte_channel));
        return TRUE;
    }
    auto& parsed = std::get<ipc::PageMessage>(reading);
    ipc::InvokeRequest call;
    call.command_key = std::move(parsed.command_key);
    call.args = std::move(parsed.args);
    dispatch_page_call(state, std::move(call), state.web_view, std::move(deliver));
    return TRUE;
}

}  // namespace

void connect_script_messages(WebKitUserContentManager* manager, Application::State& state) {
    const std::string signal = std::string("script-message-with-reply-received::") + kScriptMessageHandler;
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), &state);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kScriptMessageHandler, nullptr);
}

}  // namespace papyra::shell
