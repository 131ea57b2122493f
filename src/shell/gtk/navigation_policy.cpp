#include "shell/gtk/navigation_policy.h"

#include "shell/gtk/page_transport.h"

#include <string_view>

namespace hmi::shell::gtk {

namespace {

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

// A navigation in any frame: only to an address the page itself may show.
void decide_navigation(WebKitNavigationPolicyDecision* decision)
{
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    std::string_view const uri = request_uri(webkit_navigation_action_get_request(action));
    if (is_application_address(uri) || is_document_of_the_page(uri))
        webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
    else
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(decision));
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

gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    auto const& designer_page = *static_cast<std::string const*>(data);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        decide_navigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        webkit_policy_decision_ignore(decision);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        return decide_response(WEBKIT_RESPONSE_POLICY_DECISION(decision), designer_page);
    }
    return FALSE;
}

}

void keep_window_on_designer(WebKitWebView* web_view, std::string designer_page)
{
    g_signal_connect_data(web_view, "decide-policy", G_CALLBACK(decide), new std::string(std::move(designer_page)),
        +[](gpointer data, GClosure*) { delete static_cast<std::string*>(data); }, GConnectFlags(0));
}

}
