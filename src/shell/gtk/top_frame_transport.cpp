/*
 * Holds its own reference on the user content manager and keeps one top-frame script in it,
 * rebuilt with a fresh secret for each page load. The destructor releases the script and the
 * manager reference.
 */
#include "shell/gtk/top_frame_transport.h"

#include "export/embedded_piece.h"
#include "export/template.h"
#include "shell/gtk/scripts.h"
#include "shell/page_call.h"

#include <string>

namespace hmi::shell::gtk {

TopFrameTransport::TopFrameTransport(WebKitUserContentManager* content)
    : m_content(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content)))
{
    // Installing the first script during construction means the first page load already carries a
    // secret.
    renew_for_next_page();
}

TopFrameTransport::~TopFrameTransport()
{
    if (m_script)
        webkit_user_script_unref(m_script);
    g_object_unref(m_content);
}

void TopFrameTransport::renew_for_next_page()
{
    if (m_script) {
        // The old script, which holds the previous secret, leaves the manager before the new one
        // is added, so a page never gets two wrappers.
        webkit_user_content_manager_remove_script(m_content, m_script);
        webkit_user_script_unref(m_script);
    }
    // The secret is renewed before the template is filled, so the new script carries the new text.
    m_secret.renew();
    std::string const source = exporter::fill_template(exporter::embedded_piece(scripts::top_frame_transport_js),
        { { "SECRET", m_secret.text() }, { "SECRET_KEY", frame_secret_key } });
    m_script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content, m_script);
}

}
