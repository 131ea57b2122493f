/*
 * Tests verify_minisign against key pairs and signatures that TestKey makes, then the update
 * manifest helpers: read_update_release, parse_semantic_version with is_newer, and fill_endpoint.
 */
#include "shell/plugins/minisign.h"
#include "shell/plugins/update_manifest.h"

#include "minisign_test_key.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>

namespace {

using namespace hmi::shell;

using fakes::TestKey;

TEST(Minisign, VerifiesPlainAndPrehashedSignaturesOfTheConfiguredKey)
{
    // TestKey calls libsodium, which must be initialised first; a result of 1 means it was already
    // initialised, hence the check against 0.
    ASSERT_GE(sodium_init(), 0);
    TestKey const key;
    std::string const archive = "new program bytes";
    // Traced: the file is a 57-byte comment line plus 56 base64 characters of the 42-byte key and
    // a newline, 114 bytes in all, which encodes to 152 characters.
    EXPECT_EQ(key.public_key_setting().size(), 152u);
    // Both signature forms verify for the exact bytes, and one appended byte makes each fail.
    for (bool const prehashed : { false, true }) {
        auto const signature = key.signature_setting(archive, prehashed);
        EXPECT_TRUE(verify_minisign(key.public_key_setting(), signature, archive).has_value()) << prehashed;
        EXPECT_FALSE(verify_minisign(key.public_key_setting(), signature, archive + "!").has_value()) << prehashed;
    }
}

TEST(Minisign, RefusesOtherKeysAndDamagedSignatures)
{
    ASSERT_GE(sodium_init(), 0);
    TestKey const key;
    TestKey const other;
    std::string const archive = "new program bytes";
    auto const signature = key.signature_setting(archive, true);
    EXPECT_FALSE(verify_minisign(other.public_key_setting(), signature, archive).has_value());
    // Signed by the same key but naming another key id.
    TestKey renamed = key;
    renamed.key_id[0] = 9;
    EXPECT_FALSE(
        verify_minisign(key.public_key_setting(), renamed.signature_setting(archive, true), archive).has_value());
    EXPECT_FALSE(verify_minisign(key.public_key_setting(), "not base64 at all!", archive).has_value());
    EXPECT_FALSE(verify_minisign("", signature, archive).has_value());
}

TEST(UpdateManifest, ReadsReleasesAndComparesVersions)
{
    auto const release = read_update_release(
        R"({"version":"1.0.2","notes":"Fixes","pub_date":"2026-01-01","url":"http://127.0.0.1/a","signature":"c2ln"})");
    ASSERT_TRUE(release.has_value());
    EXPECT_EQ(release->version, "1.0.2");
    EXPECT_EQ(release->notes, "Fixes");
    // A release lacking its other fields is refused, and so is JSON that is not an object.
    EXPECT_FALSE(read_update_release(R"({"version":"1.0.2"})").has_value());
    EXPECT_FALSE(read_update_release("[]").has_value());

    auto const current = parse_semantic_version("1.0.1");
    ASSERT_TRUE(current.has_value());
    EXPECT_TRUE(is_newer(*parse_semantic_version("1.0.2"), *current));
    // A leading "v" is accepted, and comparison is by number, part by part.
    EXPECT_TRUE(is_newer(*parse_semantic_version("v1.1.0"), *current));
    EXPECT_FALSE(is_newer(*parse_semantic_version("1.0.1"), *current));
    EXPECT_FALSE(is_newer(*parse_semantic_version("0.9.9"), *current));
    // A version must be exactly three numeric parts, with no pre-release suffix and not empty.
    for (auto const* bad : { "1.0", "1.0.1.2", "a.b.c", "1.0.1-beta", "" })
        EXPECT_FALSE(parse_semantic_version(bad).has_value()) << bad;

    // Each placeholder in double braces is replaced by its argument.
    EXPECT_EQ(
        fill_endpoint("https://127.0.0.1/update/{{target}}/{{arch}}/{{current_version}}", "linux", "x86_64", "1.0.1"),
        "https://127.0.0.1/update/linux/x86_64/1.0.1");
}

}
