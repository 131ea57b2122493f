#pragma once

#include "shell/gtk/native_dialogs.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

namespace hmi::shell::gtk {

// Closing the window asks the page first, so that unsaved changes are not
// thrown away without a question: WebKit runs the page's before-unload
// handlers, and while the designer's guard holds unsaved changes the shell
// asks the user whether to leave and discard them or to stay. Without
// unsaved changes the window closes at once.
class WindowCloseGuard {
public:
    WindowCloseGuard(GtkWidget* window, WebKitWebView* web_view);
    ~WindowCloseGuard();
    WindowCloseGuard(WindowCloseGuard const&) = delete;
    WindowCloseGuard& operator=(WindowCloseGuard const&) = delete;

    // Answers the page's before-unload dialog, for closing as for a reload,
    // with the shell's own question.
    void answer_before_unload(WebKitScriptDialog* dialog);

    // Whether the user asked to close the window and the page is being asked.
    bool closing() const { return m_close_requested; }

private:
    gboolean ask_page_to_close();
    void page_agreed_to_close();
    void ask_about_unsaved_changes(std::function<void(UnsavedChangesAnswer)> then);
    void finish_close(UnsavedChangesAnswer answer);
    void close_window();

    GtkWidget* m_window;
    WebKitWebView* m_web_view;
    bool m_close_requested = false;
    bool m_asking = false;
};

}
