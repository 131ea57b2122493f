#include "shell/gtk/page_process_watch.h"

#include "shell/gtk/native_dialogs.h"

namespace hmi::shell::gtk {

namespace {

// At most this many reloads within the span; a fourth death inside it is a
// crash loop. A page that dies once an hour is reloaded every time.
constexpr std::size_t reloads_allowed = 3;
constexpr gint64 reload_span_us = 60 * G_USEC_PER_SEC;

}

PageProcessWatch::PageProcessWatch(GtkWidget* window, WebKitWebView* web_view, std::string restarted_page)
    : m_window(window)
    , m_web_view(web_view)
    , m_restarted_page(std::move(restarted_page))
{
    g_signal_connect(m_web_view, "web-process-terminated",
        G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
        static_cast<PageProcessWatch*>(self)->process_ended(reason);
    }),
        this);
    g_object_add_weak_pointer(G_OBJECT(m_web_view), reinterpret_cast<gpointer*>(&m_web_view));
    g_object_add_weak_pointer(G_OBJECT(m_window), reinterpret_cast<gpointer*>(&m_window));
}

PageProcessWatch::~PageProcessWatch()
{
    if (m_web_view) {
        g_signal_handlers_disconnect_by_data(m_web_view, this);
        g_object_remove_weak_pointer(G_OBJECT(m_web_view), reinterpret_cast<gpointer*>(&m_web_view));
    }
    if (m_window)
        g_object_remove_weak_pointer(G_OBJECT(m_window), reinterpret_cast<gpointer*>(&m_window));
}

// A process ended on the shell's own request is no failure and is not
// reloaded; every other end is.
void PageProcessWatch::process_ended(WebKitWebProcessTerminationReason reason)
{
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || !m_web_view || !m_window || m_given_up)
        return;
    if (reload_budget_left(g_get_monotonic_time())) {
        webkit_web_view_load_uri(m_web_view, m_restarted_page.c_str());
        return;
    }
    m_given_up = true;
    tell_page_keeps_stopping(GTK_WINDOW(m_window), [this] {
        if (m_window)
            gtk_widget_destroy(m_window);
    });
}

bool PageProcessWatch::reload_budget_left(gint64 now)
{
    while (!m_reloads.empty() && now - m_reloads.front() > reload_span_us)
        m_reloads.pop_front();
    if (m_reloads.size() >= reloads_allowed)
        return false;
    m_reloads.push_back(now);
    return true;
}

}
