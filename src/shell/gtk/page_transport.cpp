/*
 * Carries command answers back to the page's script and pushes messages to the page.
 * responder_for_reply takes references on the reply and the JS context and returns a Responder
 * that may be called off the main thread. It posts each answer to the main loop, where send_reply
 * turns it into a JS value or an error message, replies, and releases both references.
 */
#include "shell/gtk/page_transport.h"

#include "shell/gtk/main_loop_post.h"
#include "shell/gtk/page_value.h"

namespace hmi::shell::gtk {

namespace {

// One answer on its way to the main loop; it holds a reference to reply and context until
// send_reply deletes it.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    commands::Answer answer;
};

void send_reply(PendingReply* pending)
{
    // A failed answer becomes an error message, and so does an answer that page_value_of cannot
    // convert, so the page gets either a value or an error.
    auto const value = pending->answer
        ? page_value_of(pending->context, *pending->answer)
        : std::expected<JSCValue*, std::string>(std::unexpected(pending->answer.error()));
    if (value) {
        webkit_script_message_reply_return_value(pending->reply, *value);
        g_object_unref(*value);
    } else {
        webkit_script_message_reply_return_error_message(pending->reply, value.error().c_str());
    }
    // Released only here, on the main loop; pending is freed last because reply and context are
    // read from it.
    webkit_script_message_reply_unref(pending->reply);
    g_object_unref(pending->context);
    delete pending;
}

}

commands::Responder responder_for_reply(WebKitScriptMessageReply* reply, JSCContext* context)
{
    // Taken because the answer may come after this call returns, and both must live until then.
    webkit_script_message_reply_ref(reply);
    g_object_ref(context);
    return commands::Responder([reply, context](commands::Answer answer) {
        // An answer that the loop never takes, because the program is ending,
        // keeps its references: releasing them on a worker is not safe.
        post_to_main_loop([pending = new PendingReply { reply, context, std::move(answer) }] { send_reply(pending); });
    });
}

void deliver_to_page(WebKitWebView* web_view, std::uint64_t callback, std::string const& message_json)
{
    // Does nothing when the page has no bridge; message_json is pasted in as a script expression,
    // so it must be valid JSON. The result is ignored.
    std::string const script
        = "window.__hmiBridge && window.__hmiBridge.deliver(" + std::to_string(callback) + ", " + message_json + ");";
    webkit_web_view_evaluate_javascript(web_view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}
