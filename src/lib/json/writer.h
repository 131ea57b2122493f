#pragma once

#include "json/value.h"

#include <string>
#include <string_view>

namespace hmi::json {

// Appends text as a JSON string: quote and backslash escaped, U+0008,
// U+0009, U+000A, U+000C and U+000D as \b \t \n \f \r, other characters
// below U+0020 as \u00xx; everything else, "/" and non-ASCII included, as is.
void append_quoted(std::string& out, std::string_view text);
std::string quoted(std::string_view text);

// Compact JSON without whitespace. Non-finite floats, which JSON cannot
// hold, are written as null.
std::string write_compact(Value const& value);

// Shortest digits that read back to the same double (std::to_chars).
std::string shortest_float_text(double value);

}
