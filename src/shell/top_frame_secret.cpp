#include "shell/top_frame_secret.h"

#include <sodium.h>

#include <array>
#include <cstdlib>

namespace hmi::shell {

namespace {

constexpr std::size_t secret_bytes = 32;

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
    m_text.assign(hex.data(), secret_bytes * 2);
    sodium_memzero(hex.data(), hex.size());
}

bool TopFrameSecret::matches(std::string_view candidate) const
{
    if (m_text.empty() || candidate.size() != m_text.size())
        return false;
    return sodium_memcmp(candidate.data(), m_text.data(), m_text.size()) == 0;
}

}
