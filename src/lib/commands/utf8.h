#pragma once

#include <string>
#include <string_view>

namespace hmi::commands {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The bytes as text for a person to read: every byte that starts no valid
// sequence becomes U+FFFD, everything else stays as it is.
std::string with_invalid_bytes_replaced(std::string_view bytes);

}
