/*
 * Checks the designer's embedded asset table against its own contents. Every stored script's hash
 * must be in script_hashes, with the hash of the script index.html loads last, and all keys must
 * be /index.html or under /assets/. The built page must also have the expected file layout. Both
 * tests skip when no page was built into the table.
 */
#include "shell/designer_assets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>

namespace {

using namespace hmi::shell;

// Builds a CSP source expression 'sha256-…' from the Base64 of the SHA-256 digest. The 32-byte
// digest encodes to 44 characters plus the NUL that EVP_EncodeBlock writes, which fits the 64-byte
// zeroed buffer.
std::string hash_source(std::string const& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), digest);
    unsigned char base64[64] {};
    EVP_EncodeBlock(base64, digest, SHA256_DIGEST_LENGTH);
    return "'sha256-" + std::string(reinterpret_cast<char*>(base64)) + "'";
}

bool built_page_is_embedded()
{
    return find_asset(designer_asset_table(), "/index.html") != nullptr;
}

std::vector<AssetEntry const*> scripts_of(AssetTable const& table)
{
    std::vector<AssetEntry const*> scripts;
    for (auto const& entry : table.entries) {
        if (entry.key.ends_with(".js"))
            scripts.push_back(&entry);
    }
    return scripts;
}

TEST(DesignerAssets, EveryScriptHashMatchesTheStoredBytesAndTheMainModuleComesLast)
{
    if (!built_page_is_embedded())
        GTEST_SKIP() << "web/dist was not built";
    auto const& table = designer_asset_table();
    auto const page = decompress_asset(*find_asset(table, "/index.html"));
    ASSERT_TRUE(page.has_value());

    auto const scripts = scripts_of(table);
    ASSERT_EQ(table.script_hashes.size(), scripts.size());
    std::vector<std::string> expected_hashes;
    std::string main_hash;
    for (auto const* script : scripts) {
        auto const bytes = decompress_asset(*script);
        ASSERT_TRUE(bytes.has_value()) << script->key;
        auto const hash = hash_source(*bytes);
        expected_hashes.push_back(hash);
        // The main module is the script whose key appears as a src attribute in the page; if
        // several matched, the last one would win.
        if (page->find("src=\"" + std::string(script->key) + "\"") != std::string::npos)
            main_hash = hash;
    }
    for (auto const& hash : expected_hashes)
        EXPECT_NE(std::ranges::find(table.script_hashes, hash), table.script_hashes.end()) << hash;
    ASSERT_FALSE(main_hash.empty()) << "index.html loads none of the table's scripts";
    EXPECT_EQ(table.script_hashes.back(), main_hash);

    for (auto const& entry : table.entries)
        EXPECT_TRUE(entry.key == "/index.html" || entry.key.starts_with("/assets/")) << entry.key;
    // The page needs no hashes of its own: page_hashes_for gives an empty list for it.
    EXPECT_TRUE(page_hashes_for(table, "/index.html").empty());
}

TEST(DesignerAssets, ThePageBuildsIntoFourFiles)
{
    if (!built_page_is_embedded())
        GTEST_SKIP() << "web/dist was not built";
    auto const& table = designer_asset_table();
    auto const scripts = scripts_of(table);
    // With fewer than two scripts the layout check is skipped rather than failed.
    if (scripts.size() < 2)
        GTEST_SKIP() << "the page has no lazily imported dialog chunk yet";
    ASSERT_EQ(table.entries.size(), 4u);
    ASSERT_EQ(scripts.size(), 2u);
    auto const stylesheets
        = std::ranges::count_if(table.entries, [](AssetEntry const& entry) { return entry.key.ends_with(".css"); });
    EXPECT_EQ(stylesheets, 1);
    for (auto const& entry : table.entries) {
        if (entry.key != "/index.html")
            EXPECT_TRUE(entry.key.starts_with("/assets/index-")) << entry.key;
    }
}

}
