// pin-stretch-baseline ROUNDS: the PIN stretch (5001 SHA-256 digests) in C++
// with OpenSSL, ROUNDS times; prints the median time of one stretch in
// microseconds.
//
// It digests with OpenSSL's low-level SHA256_Init/Update/Final on a context
// of its own, the fastest way OpenSSL offers for a short text: no
// algorithm lookup and no provider dispatch, about a quarter faster than
// the EVP calls. OpenSSL 3 marks these calls deprecated in favour of EVP;
// a baseline that is meant to be the fastest native stretch takes them
// anyway, and says so here instead of hiding the warnings for the build.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes the 64 lower-case hex digits of the digest of text into hex.
bool hex_digest(std::string_view text, char* hex)
{
    static constexpr char digits[] = "0123456789abcdef";
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_CTX context;
    if (SHA256_Init(&context) != 1 || SHA256_Update(&context, text.data(), text.size()) != 1
        || SHA256_Final(digest, &context) != 1)
        return false;
    for (unsigned i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
        hex[2 * i] = digits[digest[i] >> 4];
        hex[2 * i + 1] = digits[digest[i] & 0xF];
    }
    return true;
}

// The PIN hash: the digest of salt + PIN, then 5000 digests of the previous
// hex text.
std::string stretch_pin(std::string const& salt, std::string const& pin)
{
    std::string hex(64, '\0');
    if (!hex_digest(salt + pin, hex.data()))
        return {};
    for (int round = 0; round < 5000; ++round)
        if (!hex_digest(hex, hex.data()))
            return {};
    return hex;
}

}

int main(int argc, char** argv)
{
    int const rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (rounds < 1) {
        std::fputs("usage: pin-stretch-baseline ROUNDS\n", stderr);
        return 2;
    }
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        auto const start = std::chrono::steady_clock::now();
        auto const hash = stretch_pin("00112233445566778899aabbccddeeff", "1234");
        auto const end = std::chrono::steady_clock::now();
        if (hash.empty())
            return 1;
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::ranges::sort(times);
    std::printf("%.1f\n", times[times.size() / 2]);
    return 0;
}
