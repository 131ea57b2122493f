#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace hmi::shell::gtk {

enum class PageGuard { LetsLeave, HoldsUnsavedChanges };

// Asks the page's before-unload handlers, as leaving it would, whether it may
// be left, and waits a few seconds for a busy page's answer. A page that
// cannot answer in that time counts as holding unsaved changes, so nothing is
// thrown away without a question and a hung page still lets its window go.
void ask_page_guard(WebKitWebView* web_view, std::function<void(PageGuard)> done);

}
