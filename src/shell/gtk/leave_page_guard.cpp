#include "shell/gtk/leave_page_guard.h"

#include <memory>

namespace hmi::shell::gtk {

namespace {

// A cancelable before-unload event sent to the page's window: a guard that
// would stop the page from being left cancels it.
constexpr char const* dispatch_before_unload
    = "(() => { const event = new Event('beforeunload', { cancelable: true }); window.dispatchEvent(event); return event.defaultPrevented; })()";

void guard_answered(GObject* view, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::function<void(PageGuard)>> done(static_cast<std::function<void(PageGuard)>*>(data));
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    bool const lets_leave = value && jsc_value_is_boolean(value) && !jsc_value_to_boolean(value);
    if (value)
        g_object_unref(value);
    (*done)(lets_leave ? PageGuard::LetsLeave : PageGuard::HoldsUnsavedChanges);
}

}

void ask_page_guard(WebKitWebView* web_view, std::function<void(PageGuard)> done)
{
    webkit_web_view_evaluate_javascript(web_view, dispatch_before_unload, -1, nullptr, nullptr, nullptr, guard_answered,
        new std::function<void(PageGuard)>(std::move(done)));
}

}
