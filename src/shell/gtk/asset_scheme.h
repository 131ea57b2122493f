#pragma once

#include "shell/asset_table.h"

#include <webkit2/webkit2.h>

#include <string>

namespace hmi::shell::gtk {

// Serves the asset table on the application's own scheme: each path's
// decompressed bytes with the content type of its extension, and every
// HTML page with the policy and its script hashes in the
// Content-Security-Policy header. A path the table lacks gets 404.
void register_asset_scheme(WebKitWebContext* web_context, AssetTable const& table, std::string const& policy);

}
