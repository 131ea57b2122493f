#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace hmi::shell::gtk {

// Called once the window's page has loaded. Only the end-to-end test's
// build of the program sets it; the released program never does.
using PageLoadedHook = std::function<void(WebKitWebView*)>;
void set_page_loaded_hook(PageLoadedHook hook);
PageLoadedHook const& page_loaded_hook();

}
