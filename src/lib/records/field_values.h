#pragma once

#include "json/value.h"

#include <cstdint>
#include <expected>
#include <string>

namespace hmi::records {

// What each scalar field type accepts. A value of another JSON kind is never
// converted: no number from a text, no text from a number, no null.
std::expected<std::string, std::string> read_text(json::Value const& value);
// Any number; an integer becomes the nearest double.
std::expected<double, std::string> read_f64(json::Value const& value);
std::expected<bool, std::string> read_bool(json::Value const& value);
// Integers only (5.0 is a float); one outside the range is an invalid value,
// anything else an invalid type.
std::expected<std::uint32_t, std::string> read_u32(json::Value const& value);
std::expected<std::int32_t, std::string> read_i32(json::Value const& value);

}
