/*
 * Turns a host call into a JSON text, then hands it to the page from a main-thread task.
 */
#include "shell/page_callbacks.hpp"

#include <string>

#include "shell/main_thread.hpp"

namespace papyra::shell {

void WebViewCallbacks::run_callback(std::uint64_t callback_id, nlohmann::json value) {
    // Invalid UTF-8 is replaced, since dump would otherwise throw and a GVariant string must be
    // valid UTF-8.
    auto payload = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    run_on_main_thread([this, callback_id, payload = std::move(payload)] {
        // The view can go between posting and running.
        if (state_.web_view == nullptr) return;
        static constexpr char kBody[] =
            "if (window.__PAPYRA__) window.__PAPYRA__.runCallback(id, JSON.parse(payload));";
        GVariantDict arguments;
        g_variant_dict_init(&arguments, nullptr);
        // "x" reads a signed 64-bit argument, hence the cast.
        g_variant_dict_insert(&arguments, "id", "x", static_cast<gint64>(callback_id));
        g_variant_dict_insert(&arguments, "payload", "s", payload.c_str());
        webkit_web_view_call_async_javascript_function(state_.web_view, kBody, -1, g_variant_dict_end(&arguments),
                                                       nullptr, nullptr, nullptr, nullptr, nullptr);
    });
}

}  // namespace papyra::shell
