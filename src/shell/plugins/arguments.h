#pragma once

#include "json/value.h"

#include <expected>
#include <optional>
#include <string>

namespace hmi::shell {

// Readers for the plug-ins' argument objects; errors name the key.
std::expected<std::string, std::string> required_text(json::Object const& arguments, std::string_view key);
std::optional<std::string> optional_text(json::Object const& arguments, std::string_view key);
std::expected<std::uint64_t, std::string> required_unsigned(json::Object const& arguments, std::string_view key);
bool optional_flag(json::Object const& arguments, std::string_view key);
// An object member, or an empty object when absent or null.
json::Object optional_object(json::Object const& arguments, std::string_view key);

}
