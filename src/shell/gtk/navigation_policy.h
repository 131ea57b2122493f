#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace hmi::shell::gtk {

// Keeps the window on the designer for as long as it is open. The top frame
// shows the designer's own page (designer_page, the address the window
// loads, reloads included) and nothing else: a dropped file, a link to
// another origin, a download or an address of the application's that is not
// a page is refused before it replaces the designer, whose work would be gone
// with no way back. Sub-frames may show the application's own addresses and
// the documents the page writes itself (blank and srcdoc frames, the
// preview's among them); new windows are never opened.
void keep_window_on_designer(WebKitWebView* web_view, std::string designer_page);

}
