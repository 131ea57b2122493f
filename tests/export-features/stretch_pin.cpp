/*
 * Computes the stretched PIN hash: SHA-256 of the salt followed by the PIN, then 5000 more SHA-256
 * rounds, each over the previous digest's 64-character lower-case hex text rather than its raw
 * bytes.
 */
#include "stretch_pin.h"

#include <openssl/sha.h>

namespace hmi::test {

std::string sha256_hex(std::string_view bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), digest);
    static constexpr char hex_digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char byte : digest) {
        out.push_back(hex_digits[byte >> 4]);
        out.push_back(hex_digits[byte & 0xF]);
    }
    return out;
}

std::string stretch_pin(std::string_view salt, std::string_view pin)
{
    std::string digest = sha256_hex(std::string(salt) + std::string(pin));
    for (int round = 0; round < 5000; ++round)
        digest = sha256_hex(digest);
    return digest;
}

}
