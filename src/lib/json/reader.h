#pragma once

#include "json/value.h"

#include <expected>
#include <string>
#include <string_view>

namespace hmi::json {

// Deeper documents are refused instead of risking the stack; the project
// records nest six levels.
inline constexpr std::size_t max_nesting_depth = 256;

// Reads one JSON document. Numbers follow the integer rule of value.h
// (-0 is a Float); a float too small for a double reads as zero of its sign,
// one too large is refused. A key written twice keeps its later value.
// Strings must be valid UTF-8. The error is a short description with the
// byte offset.
std::expected<Value, std::string> parse(std::string_view text);

}
