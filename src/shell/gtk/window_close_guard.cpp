#include "shell/gtk/window_close_guard.h"

#include "shell/gtk/leave_page_guard.h"

namespace hmi::shell::gtk {

WindowCloseGuard::WindowCloseGuard(GtkWidget* window, WebKitWebView* web_view)
    : m_window(window)
    , m_web_view(web_view)
{
    g_signal_connect(m_window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
        return static_cast<WindowCloseGuard*>(self)->ask_page_to_close();
    }),
        this);
    g_signal_connect(m_web_view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
        static_cast<WindowCloseGuard*>(self)->page_agreed_to_close();
    }),
        this);
    // The widgets may go first; the pointers then turn null.
    g_object_add_weak_pointer(G_OBJECT(m_web_view), reinterpret_cast<gpointer*>(&m_web_view));
    g_object_add_weak_pointer(G_OBJECT(m_window), reinterpret_cast<gpointer*>(&m_window));
}

WindowCloseGuard::~WindowCloseGuard()
{
    if (m_web_view) {
        g_signal_handlers_disconnect_by_data(m_web_view, this);
        g_object_remove_weak_pointer(G_OBJECT(m_web_view), reinterpret_cast<gpointer*>(&m_web_view));
    }
    if (m_window) {
        g_signal_handlers_disconnect_by_data(m_window, this);
        g_object_remove_weak_pointer(G_OBJECT(m_window), reinterpret_cast<gpointer*>(&m_window));
    }
}

// WebKit runs the page's before-unload handlers and either agrees ("close")
// or, while the guard holds unsaved changes, asks through a before-unload
// dialog.
gboolean WindowCloseGuard::ask_page_to_close()
{
    if (!m_web_view)
        return FALSE;
    if (!m_asking) {
        m_close_requested = true;
        webkit_web_view_try_close(m_web_view);
    }
    return TRUE;
}

// WebKit also agrees when the page has not answered within its short wait,
// as a busy designer does not, and unsaved changes would then be lost. So the
// guard is asked once more, waiting longer for a busy page, before the window
// goes. Only a close the user asked for ends the window; a page that
// calls window.close() by itself does not end the program.
void WindowCloseGuard::page_agreed_to_close()
{
    if (!m_close_requested || !m_web_view)
        return;
    ask_page_guard(m_web_view, [this](PageGuard guard) {
        if (!m_close_requested || !m_window)
            return;
        if (guard == PageGuard::LetsLeave) {
            close_window();
            return;
        }
        if (!m_asking)
            ask_about_unsaved_changes([this](UnsavedChangesAnswer answer) { finish_close(answer); });
    });
}

// While the shell's question is up, a further before-unload dialog (a close
// request that WebKit gave up waiting for may still bring one) stays on the
// page; the question that is up decides.
void WindowCloseGuard::answer_before_unload(WebKitScriptDialog* dialog)
{
    if (m_asking) {
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        return;
    }
    webkit_script_dialog_ref(dialog);
    ask_about_unsaved_changes([this, dialog](UnsavedChangesAnswer answer) {
        webkit_script_dialog_confirm_set_confirmed(dialog, answer == UnsavedChangesAnswer::Leave);
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
        if (m_close_requested)
            finish_close(answer);
    });
}

void WindowCloseGuard::ask_about_unsaved_changes(std::function<void(UnsavedChangesAnswer)> then)
{
    m_asking = true;
    ask_to_leave_unsaved_changes(GTK_WINDOW(m_window), [this, then = std::move(then)](UnsavedChangesAnswer answer) {
        m_asking = false;
        then(answer);
    });
}

void WindowCloseGuard::finish_close(UnsavedChangesAnswer answer)
{
    if (answer == UnsavedChangesAnswer::Leave) {
        close_window();
        return;
    }
    m_close_requested = false;
}

void WindowCloseGuard::close_window()
{
    m_close_requested = false;
    if (m_window)
        gtk_widget_destroy(m_window);
}

}
