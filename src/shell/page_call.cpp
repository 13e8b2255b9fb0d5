#include "shell/page_call.hpp"

#include <memory>
#include <utility>

#include "ipc/wire.hpp"
#include "shell/main_thread.hpp"
#include "shell/test_reply_delay.hpp"

namespace papyra::shell {

void dispatch_page_call(Application::State& state, ipc::InvokeRequest call, WebKitWebView* page, EnvelopeSink deliver) {
    call.window_label = state.context.settings.windows.front().label;
    call.webview_label = call.window_label;
    // The page's origin is judged by the permission check, which refuses
    // every page but the app's own.
    const auto origin = ipc::CallOrigin::of_page(page_address(page));
    // The envelope is written where the reply was made (a service thread for
    // the long ones), so a page list of many megabytes costs the window's
    // thread nothing but the hand-over.
    const unsigned reply_delay = test_reply_delay_ms(call.command_key);
    state.router.dispatch(std::move(call), origin,
                          [&state, reply_delay, deliver = std::move(deliver)](ipc::InvokeReply reply) {
                              auto send = [deliver, envelope = ipc::encode_reply(std::move(reply), state.byte_channel)] {
                                  deliver(envelope);
                              };
                              if (reply_delay == 0) run_on_main_thread(std::move(send));
                              else run_on_main_thread_after(reply_delay, std::move(send));
                          });
}

std::string page_address(WebKitWebView* view) {
    const char* uri = view == nullptr ? nullptr : webkit_web_view_get_uri(view);
    return uri == nullptr ? std::string() : std::string(uri);
}

}  // namespace papyra::shell
