#include "shell/gtk/navigation_policy.h"

#include "export/embedded_piece.h"
#include "export/template.h"
#include "shell/gtk/page_transport.h"
#include "shell/gtk/scripts.h"

#include <string>
#include <string_view>

namespace hmi::shell::gtk {

namespace {

// The guard's script world and the handler through which it tells the shell
// that an armed guard settled without the top frame leaving.
constexpr char const* guard_world = "hmi-navigation-guard";
constexpr char const* guard_handler = "hmiNavigationGuard";

bool is_application_address(std::string_view uri)
{
    return uri.starts_with(asset_origin);
}

// The address, with whatever fragment or query it carries.
bool is_address(std::string_view uri, std::string_view address)
{
    if (!uri.starts_with(address))
        return false;
    std::string_view const rest = uri.substr(address.size());
    return rest.empty() || rest.front() == '#' || rest.front() == '?';
}

bool is_document_of_the_page(std::string_view uri)
{
    return is_address(uri, "about:blank") || is_address(uri, "about:srcdoc");
}

char const* request_uri(WebKitURIRequest* request)
{
    char const* uri = webkit_uri_request_get_uri(request);
    return uri ? uri : "";
}

// The navigation decision cannot tell the top frame from a sub-frame; the
// answer to the top frame's request can. Only the designer's page, shown
// as a page and not saved as a download, may take the top frame's place.
// A refused answer ends the load before it commits, so the designer stays.
gboolean decide_response(WebKitResponsePolicyDecision* decision, std::string const& designer_page)
{
    if (!webkit_response_policy_decision_is_main_frame_main_resource(decision))
        return FALSE;
    std::string_view const uri = request_uri(webkit_response_policy_decision_get_request(decision));
    if (is_address(uri, designer_page) && webkit_response_policy_decision_is_mime_type_supported(decision))
        webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
    else
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
    return TRUE;
}

std::string guard_source()
{
    return exporter::fill_template(exporter::embedded_piece(scripts::top_frame_navigation_guard_js),
        { { "HANDLER", guard_handler } });
}

}

DesignerNavigationPolicy::DesignerNavigationPolicy(WebKitWebView* web_view, WebKitUserContentManager* content,
    std::string designer_page)
    : m_web_view(web_view)
    , m_content(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content)))
    , m_designer_page(std::move(designer_page))
{
    std::string const source = guard_source();
    m_guard_script = webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, guard_world, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content, m_guard_script);
    webkit_user_content_manager_register_script_message_handler_in_world(m_content, guard_handler, guard_world);
    g_signal_connect(m_content, (std::string("script-message-received::") + guard_handler).c_str(),
        G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self) {
        JSCValue* id = webkit_javascript_result_get_js_value(message);
        if (jsc_value_is_number(id))
            static_cast<DesignerNavigationPolicy*>(self)->m_armed_guards.erase(
                static_cast<std::uint64_t>(jsc_value_to_double(id)));
    }),
        this);
    g_signal_connect(m_web_view, "decide-policy", G_CALLBACK(decide), this);
    g_object_add_weak_pointer(G_OBJECT(m_web_view), reinterpret_cast<gpointer*>(&m_web_view));
}

DesignerNavigationPolicy::~DesignerNavigationPolicy()
{
    if (m_web_view) {
        g_signal_handlers_disconnect_by_data(m_web_view, this);
        g_object_remove_weak_pointer(G_OBJECT(m_web_view), reinterpret_cast<gpointer*>(&m_web_view));
    }
    g_signal_handlers_disconnect_by_data(m_content, this);
    webkit_user_script_unref(m_guard_script);
    g_object_unref(m_content);
}

bool DesignerNavigationPolicy::take_armed_guards()
{
    bool const armed = !m_armed_guards.empty();
    m_armed_guards.clear();
    return armed;
}

gboolean DesignerNavigationPolicy::decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
    gpointer self)
{
    auto& policy = *static_cast<DesignerNavigationPolicy*>(self);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        policy.decide_navigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: webkit_policy_decision_ignore(decision); return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        return decide_response(WEBKIT_RESPONSE_POLICY_DECISION(decision), policy.m_designer_page);
    }
    return FALSE;
}

// A navigation in any frame: only to an address the page itself may show.
// A document the page writes itself would replace the designer if it is the
// top frame that navigates, so the guard is armed first.
void DesignerNavigationPolicy::decide_navigation(WebKitNavigationPolicyDecision* decision)
{
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    std::string_view const uri = request_uri(webkit_navigation_action_get_request(action));
    if (is_application_address(uri)) {
        webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
        return;
    }
    if (is_document_of_the_page(uri)) {
        admit_after_arming_guard(decision);
        return;
    }
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
}

// The guard is armed before the navigation may go ahead, so that the top
// frame's before-unload event cannot come first. Where the guard cannot be
// armed the designer stays.
void DesignerNavigationPolicy::admit_after_arming_guard(WebKitNavigationPolicyDecision* decision)
{
    std::uint64_t const guard = ++m_last_guard;
    m_armed_guards.insert(guard);
    std::string const arm = "armNavigationGuard(" + std::to_string(guard) + ")";
    webkit_web_view_evaluate_javascript(m_web_view, arm.c_str(), -1, guard_world, nullptr, nullptr,
        +[](GObject* view, GAsyncResult* result, gpointer data) {
        auto* decision = static_cast<WebKitPolicyDecision*>(data);
        JSCValue* armed = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
        if (armed) {
            g_object_unref(armed);
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        g_object_unref(decision);
    }, g_object_ref(decision));
}

}
