/*
 * Keeps one process-wide page-loaded hook in a function-local static; one call replaces it and the
 * other reads it.
 */
#include "shell/gtk/test_hook.h"

namespace hmi::shell::gtk {

namespace {

PageLoadedHook& hook_storage()
{
    static PageLoadedHook hook;
    return hook;
}

}

void set_page_loaded_hook(PageLoadedHook hook)
{
    hook_storage() = std::move(hook);
}

PageLoadedHook const& page_loaded_hook()
{
    return hook_storage();
}

}
