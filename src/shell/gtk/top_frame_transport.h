#pragma once

#include "shell/top_frame_secret.h"

#include <webkit2/webkit2.h>

namespace hmi::shell::gtk {

// Keeps the top frame's transport script in the web view's user content:
// the wrapper of postMessage that adds the secret of the current page load.
// WebKit injects it into the top frame only, so the handler objects of
// sub-frames stay as WebKit made them and their calls carry no secret.
class TopFrameTransport {
public:
    explicit TopFrameTransport(WebKitUserContentManager* content);
    ~TopFrameTransport();
    TopFrameTransport(TopFrameTransport const&) = delete;
    TopFrameTransport& operator=(TopFrameTransport const&) = delete;

    // Called when a load of the top frame commits, reloads included: the
    // coming page gets a new secret. The first script is in place from the
    // start, so even the first page can never miss it.
    void renew_for_next_page();

    TopFrameSecret& secret() { return m_secret; }

private:
    WebKitUserContentManager* m_content;
    WebKitUserScript* m_script = nullptr;
    TopFrameSecret m_secret;
};

}
