/*
 * Keeps the current and the previous top-frame secret and decides which calls carry one that still
 * counts. renew draws 32 random bytes through libsodium, writes them as 64 hex digits, moves the
 * current secret into the previous slot and wipes the one it drops. admit compares in constant
 * time and wipes the previous secret on the first match with the current one.
 */
#include "shell/top_frame_secret.h"

#include <sodium.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace hmi::shell {

namespace {

constexpr std::size_t secret_bytes = 32;

bool equal_secrets(std::string_view candidate, std::string const& secret)
{
    // An empty secret never matches, so before the first renewal nothing is admitted, and once
    // forgotten the previous secret admits nothing.
    if (secret.empty() || candidate.size() != secret.size())
        return false;
    return sodium_memcmp(candidate.data(), secret.data(), secret.size()) == 0;
}

void forget(std::string& secret)
{
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

}

void TopFrameSecret::renew()
{
    // Without the system's random source no secret can be trusted, and a
    // guessable one would hand the plug-ins to every frame.
    if (sodium_init() < 0)
        std::abort();
    std::array<unsigned char, secret_bytes> bytes {};
    randombytes_buf(bytes.data(), bytes.size());
    std::array<char, secret_bytes * 2 + 1> hex {};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    sodium_memzero(bytes.data(), bytes.size());
    forget(m_previous);
    m_previous = std::move(m_text);
    // Copies exactly 64 digits and leaves out the terminating NUL that sodium_bin2hex writes.
    m_text.assign(hex.data(), secret_bytes * 2);
    sodium_memzero(hex.data(), hex.size());
}

bool TopFrameSecret::admit(std::string_view candidate)
{
    if (equal_secrets(candidate, m_text)) {
        forget(m_previous);
        return true;
    }
    return equal_secrets(candidate, m_previous);
}

}
