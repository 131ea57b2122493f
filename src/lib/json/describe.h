#pragma once

#include "json/value.h"

#include <string>

namespace hmi::json {

// How a value is named in a reader's message: "null", "boolean `true`",
// "integer `-5`", "floating point `1.5`", "string \"text\"", "sequence",
// "map". An integral float keeps a ".0" so it reads as a float.
std::string describe(Value const& value);

}
