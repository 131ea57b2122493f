#include "shell/plugins/minisign.h"
#include "shell/plugins/update_manifest.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstring>

namespace {

using namespace hmi::shell;

std::string base64(void const* data, std::size_t size)
{
    std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), static_cast<unsigned char const*>(data), size, sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A key pair made for the test, in minisign's file forms.
struct TestKey {
    unsigned char public_key[crypto_sign_PUBLICKEYBYTES];
    unsigned char secret_key[crypto_sign_SECRETKEYBYTES];
    unsigned char key_id[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };

    TestKey() { crypto_sign_keypair(public_key, secret_key); }

    std::string public_key_setting() const
    {
        unsigned char raw[42] = { 'E', 'd' };
        std::memcpy(raw + 2, key_id, 8);
        std::memcpy(raw + 10, public_key, 32);
        std::string const file = "untrusted comment: minisign public key: 0807060504030201\n" + base64(raw, sizeof raw) + "\n";
        return base64(file.data(), file.size());
    }

    std::string signature_setting(std::string_view data, bool prehashed, std::string const& trusted_comment = "timestamp:1") const
    {
        unsigned char message[crypto_generichash_BYTES_MAX];
        unsigned char const* signed_bytes = reinterpret_cast<unsigned char const*>(data.data());
        std::size_t signed_size = data.size();
        if (prehashed) {
            crypto_generichash(message, sizeof message, signed_bytes, signed_size, nullptr, 0);
            signed_bytes = message;
            signed_size = sizeof message;
        }
        unsigned char raw[74] = { 'E', static_cast<unsigned char>(prehashed ? 'D' : 'd') };
        std::memcpy(raw + 2, key_id, 8);
        crypto_sign_detached(raw + 10, nullptr, signed_bytes, signed_size, secret_key);
        std::string global_message(reinterpret_cast<char*>(raw + 10), 64);
        global_message += trusted_comment;
        unsigned char global[64];
        crypto_sign_detached(global, nullptr, reinterpret_cast<unsigned char const*>(global_message.data()), global_message.size(), secret_key);
        std::string const file = "untrusted comment: signature\n" + base64(raw, sizeof raw) + "\ntrusted comment: " + trusted_comment + "\n"
            + base64(global, sizeof global) + "\n";
        return base64(file.data(), file.size());
    }
};

TEST(Minisign, VerifiesPlainAndPrehashedSignaturesOfTheConfiguredKey)
{
    ASSERT_GE(sodium_init(), 0);
    TestKey const key;
    std::string const archive = "new program bytes";
    EXPECT_EQ(key.public_key_setting().size(), 152u);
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
    EXPECT_FALSE(verify_minisign(key.public_key_setting(), renamed.signature_setting(archive, true), archive).has_value());
    EXPECT_FALSE(verify_minisign(key.public_key_setting(), "not base64 at all!", archive).has_value());
    EXPECT_FALSE(verify_minisign("", signature, archive).has_value());
}

TEST(UpdateManifest, ReadsReleasesAndComparesVersions)
{
    auto const release = read_update_release(R"({"version":"1.0.2","notes":"Fixes","pub_date":"2026-01-01","url":"http://127.0.0.1/a","signature":"c2ln"})");
    ASSERT_TRUE(release.has_value());
    EXPECT_EQ(release->version, "1.0.2");
    EXPECT_EQ(release->notes, "Fixes");
    EXPECT_FALSE(read_update_release(R"({"version":"1.0.2"})").has_value());
    EXPECT_FALSE(read_update_release("[]").has_value());

    auto const current = parse_semantic_version("1.0.1");
    ASSERT_TRUE(current.has_value());
    EXPECT_TRUE(is_newer(*parse_semantic_version("1.0.2"), *current));
    EXPECT_TRUE(is_newer(*parse_semantic_version("v1.1.0"), *current));
    EXPECT_FALSE(is_newer(*parse_semantic_version("1.0.1"), *current));
    EXPECT_FALSE(is_newer(*parse_semantic_version("0.9.9"), *current));
    for (auto const* bad : { "1.0", "1.0.1.2", "a.b.c", "1.0.1-beta", "" })
        EXPECT_FALSE(parse_semantic_version(bad).has_value()) << bad;

    EXPECT_EQ(fill_endpoint("https://127.0.0.1/update/{{target}}/{{arch}}/{{current_version}}", "linux", "x86_64", "1.0.1"),
        "https://127.0.0.1/update/linux/x86_64/1.0.1");
}

}
