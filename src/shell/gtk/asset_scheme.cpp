/*
 * Answers requests on the application's asset scheme from an AssetTable. register_asset_scheme
 * marks the scheme secure and CORS-enabled, then hands serve a heap AssetServer that the web
 * context deletes through the destroy callback. serve maps the path to a key, finds and
 * decompresses the entry, and calls finish. finish builds the WebKit response with status, body,
 * content type and, for HTML pages only, the extended policy header.
 */
#include "shell/gtk/asset_scheme.h"

#include "shell/csp.h"
#include "shell/gtk/page_transport.h"

#include <libsoup/soup.h>

namespace hmi::shell::gtk {

namespace {

struct AssetServer {
    // Held by reference, so the table must outlive the registered handler.
    AssetTable const& table;
    std::string policy;
};

void finish(WebKitURISchemeRequest* request, int status, char const* reason, std::string body,
    std::string_view content_type, std::string const* policy)
{
    // g_bytes_new copies the body; the stream keeps its own reference to the bytes, so both can be
    // released here.
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
    webkit_uri_scheme_response_set_content_type(response, std::string(content_type).c_str());
    // With headers of its own the response takes its content type from
    // them, so it is written there too.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", std::string(content_type).c_str());
    if (policy)
        soup_message_headers_append(headers, "Content-Security-Policy", policy->c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

void serve(WebKitURISchemeRequest* request, gpointer data)
{
    auto const& server = *static_cast<AssetServer*>(data);
    std::string const key = asset_key_for_path(webkit_uri_scheme_request_get_path(request));
    auto const* entry = find_asset(server.table, key);
    if (!entry) {
        // The 404 body repeats the key that was looked up.
        finish(request, 404, "Not Found", "Not found: " + key, "text/plain", nullptr);
        return;
    }
    auto bytes = decompress_asset(*entry);
    if (!bytes) {
        // A failed decompression answers 500 with the error text as the body.
        finish(request, 500, "Internal Server Error", bytes.error(), "text/plain", nullptr);
        return;
    }
    if (!is_html_page(key)) {
        finish(request, 200, "OK", std::move(*bytes), content_type_for(key), nullptr);
        return;
    }
    // Built anew for each HTML request from the stored policy, the table-wide script hashes and
    // this page's own hashes.
    std::string const policy
        = policy_with_script_hashes(server.policy, server.table.script_hashes, page_hashes_for(server.table, key));
    finish(request, 200, "OK", std::move(*bytes), content_type_for(key), &policy);
}

}

void register_asset_scheme(WebKitWebContext* web_context, AssetTable const& table, std::string const& policy)
{
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, asset_scheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, asset_scheme);
    // The AssetServer copies the policy string but keeps only a reference to the table.
    webkit_web_context_register_uri_scheme(web_context, asset_scheme, serve, new AssetServer { table, policy },
        [](gpointer data) { delete static_cast<AssetServer*>(data); });
}

}
