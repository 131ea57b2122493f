/*
 * Converts single JSON values into the scalar types that record fields hold, giving either the
 * value or a reader message that names what was found. The kind check comes first and gives
 * invalid_type. For integers a range check follows and gives invalid_value.
 */
#include "records/field_values.h"

#include "records/messages.h"

#include <concepts>
#include <string_view>
#include <utility>

namespace hmi::records {

namespace {

template<std::integral Target>
std::expected<Target, std::string> read_integer(json::Value const& value, std::string_view expected)
{
    if (!value.is_integer())
        return std::unexpected(invalid_type(value, expected));
    // std::in_range tests whichever alternative is held before any cast: 4294967296 or -1 read as
    // u32 both fail here as an invalid value.
    bool const fits = value.holds<json::Unsigned>() ? std::in_range<Target>(value.get<json::Unsigned>())
                                                    : std::in_range<Target>(value.get<json::Signed>());
    if (!fits)
        return std::unexpected(invalid_value(value, expected));
    if (value.holds<json::Unsigned>())
        return static_cast<Target>(value.get<json::Unsigned>());
    return static_cast<Target>(value.get<json::Signed>());
}

}

std::expected<std::string, std::string> read_text(json::Value const& value)
{
    if (!value.is_string())
        return std::unexpected(invalid_type(value, "a string"));
    return value.as_string();
}

std::expected<double, std::string> read_f64(json::Value const& value)
{
    if (!value.is_number())
        return std::unexpected(invalid_type(value, "f64"));
    // Any integer or float passes; an integer beyond 2^53 rounds to the nearest double.
    return value.as_double();
}

std::expected<bool, std::string> read_bool(json::Value const& value)
{
    if (!value.is_bool())
        return std::unexpected(invalid_type(value, "a boolean"));
    return value.as_bool();
}

std::expected<std::uint32_t, std::string> read_u32(json::Value const& value)
{
    return read_integer<std::uint32_t>(value, "u32");
}

std::expected<std::int32_t, std::string> read_i32(json::Value const& value)
{
    return read_integer<std::int32_t>(value, "i32");
}

}
