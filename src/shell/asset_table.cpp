/*
 * Finds, unpacks and types the embedded files of the designer page. A request path becomes a key
 * through asset_key_for_path, the key is found in the sorted entries by binary search, the entry
 * is unpacked from brotli into a string, and its content type comes from its extension.
 */
#include "shell/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace hmi::shell {

AssetEntry const* find_asset(AssetTable const& table, std::string_view key)
{
    // lower_bound gives the first key not less than the one asked, so the equality check below
    // turns a near miss into nullptr; this needs the entries sorted by key.
    auto const found = std::ranges::lower_bound(table.entries, key, {}, &AssetEntry::key);
    if (found == table.entries.end() || found->key != key)
        return nullptr;
    return &*found;
}

std::span<std::string_view const> page_hashes_for(AssetTable const& table, std::string_view key)
{
    // Linear search, as page hashes are not required to be sorted; an unknown key gives an empty
    // span.
    auto const found = std::ranges::find(table.page_hashes, key, &PageHashes::key);
    return found == table.page_hashes.end() ? std::span<std::string_view const> {} : found->hashes;
}

std::expected<std::string, std::string> decompress_asset(AssetEntry const& entry)
{
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state)
        return std::unexpected("out of memory for the brotli decoder");

    std::string output;
    std::array<std::uint8_t, 64 * 1024> buffer;
    auto const* next_in = reinterpret_cast<std::uint8_t const*>(entry.compressed.data());
    std::size_t available_in = entry.compressed.size();
    BrotliDecoderResult result;
    // Each pass writes at most 64 KiB into the buffer and appends that much; the loop repeats only
    // while the decoder still has output that did not fit.
    do {
        std::uint8_t* next_out = buffer.data();
        std::size_t available_out = buffer.size();
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        output.append(reinterpret_cast<char const*>(buffer.data()), buffer.size() - available_out);
    } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
    BrotliDecoderDestroyInstance(state);

    // Any other result, such as needing more input, or input left over after a finished stream,
    // counts as broken data.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0)
        return std::unexpected("the embedded asset " + std::string(entry.key) + " is not whole brotli data");
    return output;
}

std::string asset_key_for_path(std::string_view path)
{
    // For example "/app/?x=1" becomes "/app/", while "?x" becomes empty and maps to the index
    // page.
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty() || path == "/")
        return "/index.html";
    if (path.front() != '/')
        return "/" + std::string(path);
    return std::string(path);
}

std::string_view content_type_for(std::string_view key)
{
    struct Type {
        std::string_view extension;
        std::string_view content_type;
    };
    static constexpr std::array types {
        Type { ".html", "text/html" },
        Type { ".js", "text/javascript" },
        Type { ".mjs", "text/javascript" },
        Type { ".css", "text/css" },
        Type { ".json", "application/json" },
        Type { ".svg", "image/svg+xml" },
        Type { ".png", "image/png" },
        Type { ".jpg", "image/jpeg" },
        Type { ".ico", "image/x-icon" },
        Type { ".woff2", "font/woff2" },
        Type { ".woff", "font/woff" },
        Type { ".wasm", "application/wasm" },
        Type { ".txt", "text/plain" },
    };
    // Matching is by suffix and is case-sensitive, so "/a.HTML" is served as
    // application/octet-stream.
    auto const found = std::ranges::find_if(types, [key](Type const& type) { return key.ends_with(type.extension); });
    return found == types.end() ? "application/octet-stream" : found->content_type;
}

bool is_html_page(std::string_view key)
{
    return content_type_for(key) == "text/html";
}

}
