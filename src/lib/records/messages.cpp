/*
 * Builds the reader's error phrases by concatenation: invalid_type on the string "x" when u32 is
 * expected gives: invalid type: string "x", expected u32.
 */
#include "records/messages.h"

#include "json/describe.h"

namespace hmi::records {

std::string missing_field(std::string_view key)
{
    return "missing field `" + std::string(key) + "`";
}

std::string invalid_type(json::Value const& found, std::string_view expected)
{
    return "invalid type: " + json::describe(found) + ", expected " + std::string(expected);
}

std::string invalid_value(json::Value const& found, std::string_view expected)
{
    return "invalid value: " + json::describe(found) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected)
{
    return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

}
