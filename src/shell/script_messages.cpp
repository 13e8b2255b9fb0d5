#include "shell/script_messages.hpp"

#include <memory>
#include <string>

#include "ipc/wire.hpp"
#include "shell/gobject_ptr.hpp"
#include "shell/main_thread.hpp"
#include "shell/test_reply_delay.hpp"

namespace papyra::shell {
namespace {

struct ReplyUnref {
    void operator()(WebKitScriptMessageReply* reply) const { webkit_script_message_reply_unref(reply); }
};
using ReplyPtr = std::unique_ptr<WebKitScriptMessageReply, ReplyUnref>;

// Keeps the reply and the message's own JavaScript context together: the
// reply value must be made in that context.
struct PendingReply {
    ReplyPtr reply;
    GObjectPtr<JSCContext> context;
};

std::string page_uri(Application::State& state) {
    const char* uri = state.web_view ? webkit_web_view_get_uri(state.web_view) : nullptr;
    return uri == nullptr ? std::string() : std::string(uri);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
    auto& state = *static_cast<Application::State*>(data);
    if (!jsc_value_is_string(message)) return TRUE;
    GCharPtr text(jsc_value_to_string(message));
    auto parsed = ipc::parse_page_message(text.get());
    // Without the key the call is dropped: WebKit then settles the promise
    // with undefined, which carries nothing. The page's origin is judged by
    // the permission check, which refuses every page but the app's own.
    if (!parsed || parsed->key != state.invoke_key) return TRUE;

    ipc::InvokeRequest call;
    const unsigned reply_delay = test_reply_delay_ms(parsed->command_key);
    call.command_key = std::move(parsed->command_key);
    call.args = std::move(parsed->args);
    call.window_label = state.context.settings.windows.front().label;
    call.webview_label = call.window_label;

    auto pending = std::make_shared<PendingReply>(
        PendingReply{ReplyPtr(webkit_script_message_reply_ref(reply)),
                     GObjectPtr<JSCContext>(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))))});
    state.router.dispatch(std::move(call), ipc::CallOrigin::of_page(page_uri(state)),
                          [&state, pending, reply_delay](ipc::InvokeReply answer) {
                              auto send = [&state, pending, answer = std::move(answer)]() mutable {
                                  const auto envelope = ipc::encode_reply(std::move(answer), state.byte_channel);
                                  auto value = adopt(jsc_value_new_string(pending->context.get(), envelope.c_str()));
                                  webkit_script_message_reply_return_value(pending->reply.get(), value.get());
                              };
                              if (reply_delay == 0) run_on_main_thread(std::move(send));
                              else run_on_main_thread_after(reply_delay, std::move(send));
                          });
    return TRUE;
}

}  // namespace

void connect_script_messages(WebKitUserContentManager* manager, Application::State& state) {
    const std::string signal = std::string("script-message-with-reply-received::") + kScriptMessageHandler;
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), &state);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kScriptMessageHandler, nullptr);
}

}  // namespace papyra::shell
