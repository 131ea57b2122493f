#pragma once

#include "json/value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace hmi::records {

// The four forms of a reader's message. Each names the value found by its
// description (json/describe.h) and the kind that was expected there; none
// carries a path or a position in the text.
std::string missing_field(std::string_view key);
std::string invalid_type(json::Value const& found, std::string_view expected);
std::string invalid_value(json::Value const& found, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);

}
