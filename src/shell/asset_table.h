#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace hmi::shell {

// One file of the built designer page, brotli-compressed. Keys begin with
// "/" ("/index.html", "/assets/index-….js").
struct AssetEntry {
    std::string_view key;
    std::string_view compressed;
};

// The hash sources ('sha256-…') of an HTML page's inline scripts.
struct PageHashes {
    std::string_view key;
    std::span<std::string_view const> hashes;
};

// Generated at build time by tools/embed-assets from web/dist. Entries are
// sorted by key; script hashes list the lazily imported chunks before the
// modules that pages load directly.
struct AssetTable {
    std::span<AssetEntry const> entries;
    std::span<std::string_view const> script_hashes;
    std::span<PageHashes const> page_hashes;
};

AssetEntry const* find_asset(AssetTable const& table, std::string_view key);
std::span<std::string_view const> page_hashes_for(AssetTable const& table, std::string_view key);

std::expected<std::string, std::string> decompress_asset(AssetEntry const& entry);

// The key a request path is served from: the path without query or
// fragment, "/" standing for "/index.html".
std::string asset_key_for_path(std::string_view path);

// The content type of a file, from its extension; unknown extensions are
// served as bytes.
std::string_view content_type_for(std::string_view key);
bool is_html_page(std::string_view key);

}
