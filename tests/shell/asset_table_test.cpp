/*
 * Tests the shell's asset table, starting with lookup by exact key. It also covers Brotli
 * decompression of good and damaged entries, mapping of request paths to keys, and content types
 * chosen by extension. The entries are made here with the real Brotli encoder, so the table holds
 * genuinely compressed bytes.
 */
#include "shell/asset_table.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <array>

namespace {

using namespace hmi::shell;

std::string brotli(std::string_view text)
{
    // The buffer starts at the encoder's worst-case bound plus slack. size goes in as the capacity
    // and comes back as the count of bytes written, which the resize keeps.
    std::string out(BrotliEncoderMaxCompressedSize(text.size()) + 16, '\0');
    std::size_t size = out.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
        reinterpret_cast<std::uint8_t const*>(text.data()), &size, reinterpret_cast<std::uint8_t*>(out.data()));
    out.resize(size);
    return out;
}

struct Fixture {
    std::string page = brotli("<!doctype html><p>page</p>");
    std::string script = brotli(std::string(200000, 'x'));
    // Declared after page and script, so both strings are built before the entries that take them.
    std::array<AssetEntry, 2> entries { AssetEntry { "/assets/index-a.js", script },
        AssetEntry { "/index.html", page } };
    AssetTable table { entries, {}, {} };
};

TEST(AssetTable, FindsEntriesByExactKeyAndDecompressesThem)
{
    Fixture fixture;
    auto const* page = find_asset(fixture.table, "/index.html");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(decompress_asset(*page), "<!doctype html><p>page</p>");

    // Larger than the decoder's buffer, so the output comes in several pieces.
    auto const* script = find_asset(fixture.table, "/assets/index-a.js");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(decompress_asset(*script), std::string(200000, 'x'));

    // Each near miss gives null: a shorter or longer extension, a missing leading slash, a
    // directory prefix, and the empty key. So lookup neither matches prefixes nor normalises the
    // key.
    for (auto const* missing : { "/index.htm", "index.html", "/assets/", "/assets/index-a.jsx", "" })
        EXPECT_EQ(find_asset(fixture.table, missing), nullptr) << missing;
}

TEST(AssetTable, RefusesDamagedCompressedBytes)
{
    Fixture fixture;
    // Both a stream cut three bytes short and a complete stream followed by extra bytes are
    // refused. The compressed data must therefore end exactly where the stream ends.
    std::string cut = fixture.page.substr(0, fixture.page.size() - 3);
    EXPECT_FALSE(decompress_asset({ "/index.html", cut }).has_value());
    std::string trailing = fixture.page + "junk";
    EXPECT_FALSE(decompress_asset({ "/index.html", trailing }).has_value());
}

TEST(AssetTable, MapsRequestPathsToKeys)
{
    struct Case {
        char const* path;
        char const* key;
    };
    // An empty path and "/" both map to the index page, a missing leading slash is added, and any
    // query or fragment is dropped.
    std::array const cases {
        Case { "/", "/index.html" },
        Case { "", "/index.html" },
        Case { "index.html", "/index.html" },
        Case { "/index.html?scada=http://x", "/index.html" },
        Case { "/assets/index-a.js#top", "/assets/index-a.js" },
    };
    for (auto const& test : cases)
        EXPECT_EQ(asset_key_for_path(test.path), test.key) << test.path;
}

TEST(AssetTable, ContentTypesFollowTheExtension)
{
    struct Case {
        char const* key;
        char const* type;
    };
    // The ".html.map" case shows that only the last extension decides the type.
    std::array const cases {
        Case { "/index.html", "text/html" },
        Case { "/assets/index-B7E-_HQ_.js", "text/javascript" },
        Case { "/assets/index-BfIDK9iM.css", "text/css" },
        Case { "/assets/logo.svg", "image/svg+xml" },
        Case { "/assets/font.woff2", "font/woff2" },
        Case { "/assets/data.json", "application/json" },
        Case { "/assets/blob", "application/octet-stream" },
        Case { "/assets/index.html.map", "application/octet-stream" },
    };
    for (auto const& test : cases)
        EXPECT_EQ(content_type_for(test.key), test.type) << test.key;
    EXPECT_TRUE(is_html_page("/index.html"));
    EXPECT_FALSE(is_html_page("/assets/index-a.js"));
}

}
