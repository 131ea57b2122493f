#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace hmi::shell::gtk {

enum class PageGuard { LetsLeave, HoldsUnsavedChanges };

// Asks the page's before-unload handlers, as leaving it would, whether it may
// be left, and waits for the answer however long a busy page takes. A page
// that cannot answer counts as holding unsaved changes, so nothing is thrown
// away without a question.
void ask_page_guard(WebKitWebView* web_view, std::function<void(PageGuard)> done);

}
