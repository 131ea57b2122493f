/*
 * Small readers that pull one typed member out of an argument object. The required ones return the
 * value, or an error naming the key and the expected type. The optional ones fall back to nothing,
 * false or an empty object when the member is missing or of another type.
 */
#include "shell/plugins/arguments.h"

namespace hmi::shell {

namespace {

std::string invalid(std::string_view key, std::string_view expected)
{
    // Example: key "rid" with "an unsigned integer" gives "invalid args `rid`: expected an
    // unsigned integer".
    return "invalid args `" + std::string(key) + "`: expected " + std::string(expected);
}

}

std::expected<std::string, std::string> required_text(json::Object const& arguments, std::string_view key)
{
    auto const* value = json::find_member(arguments, key);
    if (!value || !value->is_string())
        return std::unexpected(invalid(key, "a string"));
    return value->as_string();
}

std::optional<std::string> optional_text(json::Object const& arguments, std::string_view key)
{
    auto const* value = json::find_member(arguments, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->as_string();
}

std::expected<std::uint64_t, std::string> required_unsigned(json::Object const& arguments, std::string_view key)
{
    auto const* value = json::find_member(arguments, key);
    // Only a value held as json::Unsigned passes; any other number form is refused with the error.
    if (!value || !value->holds<json::Unsigned>())
        return std::unexpected(invalid(key, "an unsigned integer"));
    return value->get<json::Unsigned>();
}

bool optional_flag(json::Object const& arguments, std::string_view key)
{
    auto const* value = json::find_member(arguments, key);
    // A missing member, a non-boolean and false all read as false.
    return value && value->is_bool() && value->as_bool();
}

json::Object optional_object(json::Object const& arguments, std::string_view key)
{
    auto const* value = json::find_member(arguments, key);
    // Any value that is not an object yields an empty object, not only a missing or null one.
    if (!value || !value->is_object())
        return {};
    return value->as_object();
}

}
