#pragma once

#include <string>
#include <string_view>

namespace hmi::test {

// SHA-256 of the text's bytes as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

// The PIN hash: the digest of salt + PIN, then 5000 digests of the previous
// hex text. Salts and PINs are ASCII, so bytes and characters coincide.
std::string stretch_pin(std::string_view salt, std::string_view pin);

}
