#include "page_load_watch.h"

namespace hmi::e2e {

namespace {

struct Watch {
    PageLoaded loaded;
    // The program has one web view, so one mark is enough.
    bool committed = false;
};

gboolean follow_load(GSignalInvocationHint*, guint count, GValue const* values, gpointer data)
{
    auto& watch = *static_cast<Watch*>(data);
    if (count < 2)
        return TRUE;
    auto const event = static_cast<WebKitLoadEvent>(g_value_get_enum(&values[1]));
    if (event == WEBKIT_LOAD_STARTED)
        watch.committed = false;
    if (event == WEBKIT_LOAD_COMMITTED)
        watch.committed = true;
    if (event == WEBKIT_LOAD_FINISHED && watch.committed)
        watch.loaded(WEBKIT_WEB_VIEW(g_value_get_object(&values[0])));
    // Stays in place for every later emission.
    return TRUE;
}

}

void watch_page_loads(PageLoaded loaded)
{
    // A signal is found only once its class exists; the reference is kept
    // for the life of the process.
    g_type_class_ref(WEBKIT_TYPE_WEB_VIEW);
    guint const load_changed = g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW);
    g_signal_add_emission_hook(load_changed, 0, follow_load, new Watch { std::move(loaded) },
        [](gpointer data) { delete static_cast<Watch*>(data); });
}

}
