#pragma once

#include "json/value.h"

#include <string>
#include <string_view>

namespace hmi::embed_config {

// A C++ string literal holding exactly text; every byte that is not plain
// printable ASCII is written as a three-digit octal escape, which cannot run
// into the character after it.
std::string cpp_string_literal(std::string_view text);

// A C++ expression that builds value with the hmi::json constructors, so the
// program holds its plug-in settings without parsing any text.
std::string cpp_json_expression(json::Value const& value);

}
