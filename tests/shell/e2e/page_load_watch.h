#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace hmi::e2e {

// Calls `loaded` on the main thread each time a web view of this process
// has loaded a page in place of the one before: a load that committed, then
// finished. A load that starts and ends without committing (a refused
// navigation, a download) leaves the page as it was and is not reported.
//
// The shell offers no hook for this; the watch follows every web view's
// load-changed signal through a GLib emission hook, so only the test builds
// that link it (the end-to-end test's program and the start-up benchmark's)
// carry it. Called once, before the shell runs.
using PageLoaded = std::function<void(WebKitWebView*)>;
void watch_page_loads(PageLoaded loaded);

}
