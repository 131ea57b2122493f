/*
 * Holds the out-of-line helpers of Value: widening a number to a double, and looking up a member
 * by key.
 */
#include "json/value.h"

namespace hmi::json {

double Value::as_double() const
{
    if (auto const* value = std::get_if<Unsigned>(&m_storage))
        return static_cast<double>(*value);
    if (auto const* value = std::get_if<Signed>(&m_storage))
        return static_cast<double>(*value);
    // Reached only for a Float; any non-number throws here.
    return std::get<Float>(m_storage);
}

Value const* find_member(Object const& object, std::string_view key)
{
    auto it = object.find(key);
    return it == object.end() ? nullptr : &it->second;
}

}
