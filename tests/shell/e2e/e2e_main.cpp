// The program as it ships, watched and changed from outside the shell. Each
// time the page has loaded, the async function body in the file named by
// HMI_E2E_SCRIPT runs in the page's main frame and its result is printed as
// one line "HMI-E2E-RESULT <json>" (or "HMI-E2E-ERROR <text>"). With
// HMI_E2E_UPDATE_ENDPOINT set, the updater asks that endpoint template
// instead of the built-in one and trusts the certificate in the file named
// by HMI_E2E_UPDATE_CERTIFICATE, so a test can run the update server on
// loopback. Built for the end-to-end test only.

#include "page_load_watch.h"
#include "shell/run.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string script_body()
{
    char const* path = std::getenv("HMI_E2E_SCRIPT");
    if (!path)
        return "return null;";
    std::ifstream stream(path);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void print_result(GObject* view, GAsyncResult* result, gpointer)
{
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!value) {
        std::printf("HMI-E2E-ERROR %s\n", error ? error->message : "unknown");
        g_clear_error(&error);
    } else {
        gchar* json = jsc_value_to_json(value, 0);
        std::printf("HMI-E2E-RESULT %s\n", json ? json : "null");
        g_free(json);
        g_object_unref(value);
    }
    std::fflush(stdout);
}

// Points the updater at the test's own server when the test names one.
void use_test_update_server(hmi::shell::ApplicationContext& context)
{
    char const* endpoint = std::getenv("HMI_E2E_UPDATE_ENDPOINT");
    if (!endpoint)
        return;
    auto& updater = context.config.plugin_settings["updater"].as_object();
    updater["endpoints"] = hmi::json::Array { std::string(endpoint) };
    char const* certificate = std::getenv("HMI_E2E_UPDATE_CERTIFICATE");
    context.update_certificate_authority = certificate ? certificate : "";
}

}

int main()
{
    hmi::e2e::watch_page_loads([](WebKitWebView* view) {
        std::string const body = script_body();
        webkit_web_view_call_async_javascript_function(view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
            print_result, nullptr);
    });
    hmi::shell::run(use_test_update_server);
}
