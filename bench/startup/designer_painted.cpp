// The program as it ships, watched for its page loads: once the designer
// page has loaded, it waits for the page's toolbar to be rendered and two
// animation frames to pass (so the designer has been painted), prints
// "HMI-PAINTED <CLOCK_MONOTONIC nanoseconds>" and exits. Built for the
// start-up benchmark only.

#include "page_load_watch.h"
#include "shell/run.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr char after_designer_painted[] = R"(
while (!document.querySelector('.toolbar-title'))
  await new Promise((resolve) => requestAnimationFrame(resolve));
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
)";

void print_painted(GObject* view, GAsyncResult* result, gpointer)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr))
        g_object_unref(value);
    std::printf("HMI-PAINTED %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    std::_Exit(0);
}

}

int main()
{
    hmi::e2e::watch_page_loads([](WebKitWebView* view) {
        webkit_web_view_call_async_javascript_function(view, after_designer_painted, -1, nullptr, nullptr, nullptr,
            nullptr, print_painted, nullptr);
    });
    hmi::shell::run();
}
