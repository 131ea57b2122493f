#pragma once

#include "commands/call.h"

#include <webkit2/webkit2.h>

#include <string>

namespace hmi::shell::gtk {

// The scheme and host of the application's own pages.
inline constexpr char const* asset_scheme = "hmi";
inline constexpr std::string_view asset_origin = "hmi://localhost/";

// A responder that answers the page's pending postMessage promise: resolved
// with the JSON value or rejected with an Error carrying the text. It may
// be settled from any thread; the answer is carried to the main loop.
commands::Responder responder_for_reply(WebKitScriptMessageReply* reply, JSCContext* context);

// Calls window.__hmiBridge.deliver(callback, message) in the main frame.
void deliver_to_page(WebKitWebView* web_view, std::uint64_t callback, std::string const& message_json);

}
