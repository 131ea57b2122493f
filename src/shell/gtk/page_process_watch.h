#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <string>

namespace hmi::shell::gtk {

// Brings the designer back when the web process that shows it dies (a fault
// in a renderer, a GPU driver, the out-of-memory killer): the window would
// otherwise stay black with no way back. The designer is loaded again at
// restarted_page, which tells the page why it starts afresh; the page then
// offers back its recovery copy of the unsaved work. A process that keeps
// dying is not reloaded for ever: past the budget below the user is told so
// in a plain message and the program ends, the recovery copy kept for the
// next start.
class PageProcessWatch {
public:
    PageProcessWatch(GtkWidget* window, WebKitWebView* web_view, std::string restarted_page);
    ~PageProcessWatch();
    PageProcessWatch(PageProcessWatch const&) = delete;
    PageProcessWatch& operator=(PageProcessWatch const&) = delete;

private:
    void process_ended(WebKitWebProcessTerminationReason reason);
    bool reload_budget_left(gint64 now);

    GtkWidget* m_window;
    WebKitWebView* m_web_view;
    std::string m_restarted_page;
    // When the designer was last reloaded, oldest first, within the budget's span.
    std::deque<gint64> m_reloads;
    bool m_given_up = false;
};

}
