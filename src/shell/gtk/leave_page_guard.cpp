#include "shell/gtk/leave_page_guard.h"

#include <memory>

namespace hmi::shell::gtk {

namespace {

// A cancelable before-unload event sent to the page's window: a guard that
// would stop the page from being left cancels it.
constexpr char const* dispatch_before_unload
    = "(() => { const event = new Event('beforeunload', { cancelable: true }); window.dispatchEvent(event); return event.defaultPrevented; })()";

// A busy page gets this long to answer. A page that hangs must not keep its
// window open for good: past the deadline the user is asked instead.
constexpr guint answer_deadline_ms = 3000;

// The answer and the deadline race; whichever comes first settles the
// question, and the other finds nothing left to do.
struct PendingAnswer {
    std::function<void(PageGuard)> done;
    guint deadline = 0;

    void settle(PageGuard guard)
    {
        if (!done)
            return;
        if (deadline)
            g_source_remove(deadline);
        deadline = 0;
        auto settled = std::move(done);
        done = nullptr;
        settled(guard);
    }
};

using SharedAnswer = std::shared_ptr<PendingAnswer>;

void guard_answered(GObject* view, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<SharedAnswer> pending(static_cast<SharedAnswer*>(data));
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    bool const lets_leave = value && jsc_value_is_boolean(value) && !jsc_value_to_boolean(value);
    if (value)
        g_object_unref(value);
    (*pending)->settle(lets_leave ? PageGuard::LetsLeave : PageGuard::HoldsUnsavedChanges);
}

gboolean deadline_passed(gpointer data)
{
    auto& pending = *static_cast<SharedAnswer*>(data);
    pending->deadline = 0;
    pending->settle(PageGuard::HoldsUnsavedChanges);
    return G_SOURCE_REMOVE;
}

}

void ask_page_guard(WebKitWebView* web_view, std::function<void(PageGuard)> done)
{
    auto pending = std::make_shared<PendingAnswer>();
    pending->done = std::move(done);
    pending->deadline = g_timeout_add_full(G_PRIORITY_DEFAULT, answer_deadline_ms, deadline_passed,
        new SharedAnswer(pending), [](gpointer data) { delete static_cast<SharedAnswer*>(data); });
    webkit_web_view_evaluate_javascript(web_view, dispatch_before_unload, -1, nullptr, nullptr, nullptr, guard_answered,
        new SharedAnswer(pending));
}

}
