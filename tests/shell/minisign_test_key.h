/*
 * Makes Ed25519 key pairs with libsodium and writes them in the text forms verify_minisign reads.
 * The public key is an untrusted comment line plus the base64 of algorithm bytes, key id and key.
 * A signature file adds the signature line, a trusted comment, and a global signature over the
 * signature followed by that comment. Each whole file is base64-encoded once more to give the
 * setting string.
 */
#pragma once

#include <sodium.h>

#include <cstring>
#include <string>
#include <string_view>

namespace hmi::shell::fakes {

// ENCODED_LEN counts a terminating nul, which the resize to strlen removes.
inline std::string base64(void const* data, std::size_t size)
{
    std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), static_cast<unsigned char const*>(data), size,
        sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A key pair made for the test, in minisign's file forms.
struct TestKey {
    unsigned char public_key[crypto_sign_PUBLICKEYBYTES];
    unsigned char secret_key[crypto_sign_SECRETKEYBYTES];
    // The id is fixed, so two TestKeys share it and differ only in their keys.
    unsigned char key_id[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };

    // Each instance gets a fresh random pair, so key and other in the tests never match.
    TestKey() { crypto_sign_keypair(public_key, secret_key); }

    std::string public_key_setting() const
    {
        // 42 bytes: 2 algorithm bytes, the 8-byte key id and the 32-byte public key.
        unsigned char raw[42] = { 'E', 'd' };
        std::memcpy(raw + 2, key_id, 8);
        std::memcpy(raw + 10, public_key, 32);
        // The comment line is fixed text and does not follow key_id.
        std::string const file
            = "untrusted comment: minisign public key: 0807060504030201\n" + base64(raw, sizeof raw) + "\n";
        return base64(file.data(), file.size());
    }

    std::string signature_setting(std::string_view data, bool prehashed,
        std::string const& trusted_comment = "timestamp:1") const
    {
        // In prehashed mode the 64-byte BLAKE2b hash of the data is signed instead of the data
        // itself.
        unsigned char message[crypto_generichash_BYTES_MAX];
        auto const* signed_bytes = reinterpret_cast<unsigned char const*>(data.data());
        std::size_t signed_size = data.size();
        if (prehashed) {
            crypto_generichash(message, sizeof message, signed_bytes, signed_size, nullptr, 0);
            signed_bytes = message;
            signed_size = sizeof message;
        }
        // 74 bytes: 2 algorithm bytes, with 'D' marking a prehashed signature and 'd' a plain one,
        // the 8-byte key id and the 64-byte signature.
        unsigned char raw[74] = { 'E', static_cast<unsigned char>(prehashed ? 'D' : 'd') };
        std::memcpy(raw + 2, key_id, 8);
        crypto_sign_detached(raw + 10, nullptr, signed_bytes, signed_size, secret_key);
        // The global signature covers the 64 signature bytes followed by the trusted comment,
        // binding the comment to the signature.
        std::string global_message(reinterpret_cast<char*>(raw + 10), 64);
        global_message += trusted_comment;
        unsigned char global[64];
        crypto_sign_detached(global, nullptr, reinterpret_cast<unsigned char const*>(global_message.data()),
            global_message.size(), secret_key);
        std::string const file = "untrusted comment: signature\n" + base64(raw, sizeof raw)
            + "\ntrusted comment: " + trusted_comment + "\n" + base64(global, sizeof global) + "\n";
        return base64(file.data(), file.size());
    }
};

}
