#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <set>
#include <string>

namespace hmi::shell::gtk {

// Keeps the window on the designer for as long as it is open. The top frame
// shows the designer's own page (designer_page, the address the window
// loads, reloads included) and nothing else: a dropped file or text, a link
// to another origin, a download, an address of the application's that is
// not a page, or a document the page writes itself (about:blank,
// about:srcdoc) is refused before it replaces the designer, whose work would
// be gone with no way back. Sub-frames may show the application's own
// addresses and the documents the page writes itself (blank and srcdoc
// frames, the preview's among them); new windows are never opened.
class DesignerNavigationPolicy {
public:
    DesignerNavigationPolicy(WebKitWebView* web_view, WebKitUserContentManager* content, std::string designer_page);
    ~DesignerNavigationPolicy();
    DesignerNavigationPolicy(DesignerNavigationPolicy const&) = delete;
    DesignerNavigationPolicy& operator=(DesignerNavigationPolicy const&) = delete;

    // Asked when the top frame's before-unload handlers hold the page: true
    // when the guard may be what holds it, because a document the page
    // writes itself was admitted and has not settled. The guard is spent
    // either way: before-unload ran, and the guard held it only once. A
    // committed load of the top frame spends them too: the new document's
    // guard starts unarmed.
    bool take_armed_guards();

private:
    static gboolean decide(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
        gpointer self);
    void decide_navigation(WebKitNavigationPolicyDecision* decision);
    void admit_after_arming_guard(WebKitNavigationPolicyDecision* decision);

    WebKitWebView* m_web_view;
    WebKitUserContentManager* m_content;
    WebKitUserScript* m_guard_script;
    std::string m_designer_page;
    std::uint64_t m_last_guard = 0;
    std::set<std::uint64_t> m_armed_guards;
};

}
