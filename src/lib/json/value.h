#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace hmi::json {

class Value;

using Array = std::vector<Value>;
// Ordered by key bytes: std::string compares its characters as unsigned
// char, so members iterate in ascending UTF-8 byte order. One value per key.
using Object = std::map<std::string, Value, std::less<>>;

struct Null {
    bool operator==(Null const&) const = default;
};

// A number written without fraction or exponent whose value fits in 64 bits.
// Non-negative integers are held unsigned (up to 2^64 - 1); negative ones
// signed (down to -2^63). Every other number is a Float.
using Unsigned = std::uint64_t;
using Signed = std::int64_t;
using Float = double;

class Value {
public:
    using Storage = std::variant<Null, bool, Unsigned, Signed, Float, std::string, Array, Object>;

    Value() = default;
    Value(Null) { }
    Value(bool value)
        : m_storage(value)
    {
    }
    Value(Unsigned value)
        : m_storage(value)
    {
    }
    Value(Signed value)
        : m_storage(value)
    {
    }
    Value(Float value)
        : m_storage(value)
    {
    }
    Value(std::string value)
        : m_storage(std::move(value))
    {
    }
    Value(char const* value)
        : m_storage(std::string(value))
    {
    }
    Value(Array value)
        : m_storage(std::move(value))
    {
    }
    Value(Object value)
        : m_storage(std::move(value))
    {
    }

    bool is_null() const { return holds<Null>(); }
    bool is_bool() const { return holds<bool>(); }
    bool is_integer() const { return holds<Unsigned>() || holds<Signed>(); }
    bool is_float() const { return holds<Float>(); }
    bool is_number() const { return is_integer() || is_float(); }
    bool is_string() const { return holds<std::string>(); }
    bool is_array() const { return holds<Array>(); }
    bool is_object() const { return holds<Object>(); }

    bool as_bool() const { return std::get<bool>(m_storage); }
    std::string const& as_string() const { return std::get<std::string>(m_storage); }
    Array const& as_array() const { return std::get<Array>(m_storage); }
    Object const& as_object() const { return std::get<Object>(m_storage); }
    Array& as_array() { return std::get<Array>(m_storage); }
    Object& as_object() { return std::get<Object>(m_storage); }

    // Any number as the nearest double.
    double as_double() const;

    template<typename T>
    bool holds() const
    {
        return std::holds_alternative<T>(m_storage);
    }
    template<typename T>
    T const& get() const
    {
        return std::get<T>(m_storage);
    }

    Storage const& storage() const { return m_storage; }

    bool operator==(Value const&) const = default;

private:
    Storage m_storage;
};

// Member of an object by exact key, or nullptr.
Value const* find_member(Object const& object, std::string_view key);

}
