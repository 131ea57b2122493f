#include "shell/gtk/page_transport.h"

#include "json/writer.h"

namespace hmi::shell::gtk {

namespace {

struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    commands::Answer answer;
};

gboolean send_reply(gpointer data)
{
    auto* pending = static_cast<PendingReply*>(data);
    if (pending->answer) {
        std::string const text = json::write_compact(*pending->answer);
        JSCValue* value = jsc_value_new_from_json(pending->context, text.c_str());
        webkit_script_message_reply_return_value(pending->reply, value);
        g_object_unref(value);
    } else {
        webkit_script_message_reply_return_error_message(pending->reply, pending->answer.error().c_str());
    }
    webkit_script_message_reply_unref(pending->reply);
    g_object_unref(pending->context);
    delete pending;
    return G_SOURCE_REMOVE;
}

}

commands::Responder responder_for_reply(WebKitScriptMessageReply* reply, JSCContext* context)
{
    webkit_script_message_reply_ref(reply);
    g_object_ref(context);
    return commands::Responder([reply, context](commands::Answer answer) {
        g_main_context_invoke(nullptr, send_reply, new PendingReply { reply, context, std::move(answer) });
    });
}

void deliver_to_page(WebKitWebView* web_view, std::uint64_t callback, std::string const& message_json)
{
    std::string const script = "window.__hmiBridge && window.__hmiBridge.deliver(" + std::to_string(callback) + ", " + message_json + ");";
    webkit_web_view_evaluate_javascript(web_view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}
