// pin-stretch-baseline ROUNDS: the PIN stretch (5001 SHA-256 digests) in C++
// with OpenSSL, ROUNDS times; prints the median time of one stretch in
// microseconds.
//
// The digest is fetched once and its context reused, as a native program
// that cares would do: OpenSSL 3's one-shot SHA256() looks the algorithm up
// on every call, which costs more than the digest of a 64-byte text and
// would flatter the page's ratio.
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Sha256 {
    std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)> algorithm { EVP_MD_fetch(nullptr, "SHA256", nullptr), EVP_MD_free };
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context { EVP_MD_CTX_new(), EVP_MD_CTX_free };

    // Writes the 64 lower-case hex digits of the digest of text into hex.
    bool hex_digest(std::string_view text, char* hex)
    {
        static constexpr char digits[] = "0123456789abcdef";
        unsigned char digest[32];
        unsigned int length = 0;
        if (EVP_DigestInit_ex2(context.get(), algorithm.get(), nullptr) != 1
            || EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1
            || EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length != 32)
            return false;
        for (unsigned i = 0; i < 32; ++i) {
            hex[2 * i] = digits[digest[i] >> 4];
            hex[2 * i + 1] = digits[digest[i] & 0xF];
        }
        return true;
    }
};

// The PIN hash: the digest of salt + PIN, then 5000 digests of the previous
// hex text.
std::string stretch_pin(Sha256& sha, std::string const& salt, std::string const& pin)
{
    std::string hex(64, '\0');
    if (!sha.hex_digest(salt + pin, hex.data()))
        return {};
    for (int round = 0; round < 5000; ++round)
        if (!sha.hex_digest(hex, hex.data()))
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
    Sha256 sha;
    if (!sha.algorithm || !sha.context)
        return 1;
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        auto const start = std::chrono::steady_clock::now();
        auto const hash = stretch_pin(sha, "00112233445566778899aabbccddeeff", "1234");
        auto const end = std::chrono::steady_clock::now();
        if (hash.empty())
            return 1;
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f\n", times[times.size() / 2]);
    return 0;
}
