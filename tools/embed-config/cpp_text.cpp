/*
 * Writes a string or a JSON value as C++ source text, so generated headers can rebuild them at
 * compile time.
 */
#include "cpp_text.h"

#include <cstdio>

namespace hmi::embed_config {

std::string cpp_string_literal(std::string_view text)
{
    std::string literal = "\"";
    for (unsigned char const byte : text) {
        // Quote and backslash are the only printable bytes that must be escaped to stay inside the
        // literal.
        if (byte == '"' || byte == '\\') {
            literal += '\\';
            literal += static_cast<char>(byte);
            continue;
        }
        if (byte >= 0x20 && byte < 0x7f && byte != '?') {
            literal += static_cast<char>(byte);
            continue;
        }
        // Four characters and the terminator: a backslash and three octal digits; for example, a
        // newline becomes \012.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03o", byte);
        literal += escape;
    }
    literal += '"';
    return literal;
}

namespace {

// One overload per alternative of the value's storage, for std::visit; arrays and objects recurse
// through cpp_json_expression.
struct ExpressionWriter {
    std::string operator()(json::Null) const { return "hmi::json::Value()"; }
    std::string operator()(bool value) const { return value ? "hmi::json::Value(true)" : "hmi::json::Value(false)"; }
    std::string operator()(json::Unsigned value) const
    {
        // The 'u' suffix keeps large values unsigned, so a literal above the signed range does not
        // change type.
        return "hmi::json::Value(hmi::json::Unsigned{" + std::to_string(value) + "u})";
    }
    std::string operator()(json::Signed value) const
    {
        return "hmi::json::Value(hmi::json::Signed{" + std::to_string(value) + "})";
    }
    std::string operator()(json::Float value) const
    {
        char text[32];
        // Seventeen significant digits are enough for a double to read back to the same value.
        std::snprintf(text, sizeof text, "%.17g", value);
        return "hmi::json::Value(hmi::json::Float{" + std::string(text) + "})";
    }
    std::string operator()(std::string const& value) const
    {
        return "hmi::json::Value(std::string(" + cpp_string_literal(value) + "))";
    }
    std::string operator()(json::Array const& array) const
    {
        std::string expression = "hmi::json::Value(hmi::json::Array{";
        for (auto const& element : array)
            expression += cpp_json_expression(element) + ", ";
        // The trailing ", " after the last element is allowed in a braced initializer list.
        return expression + "})";
    }
    std::string operator()(json::Object const& object) const
    {
        std::string expression = "hmi::json::Value(hmi::json::Object{";
        for (auto const& [key, member] : object)
            expression += "{std::string(" + cpp_string_literal(key) + "), " + cpp_json_expression(member) + "}, ";
        return expression + "})";
    }
};

}

std::string cpp_json_expression(json::Value const& value)
{
    return std::visit(ExpressionWriter {}, value.storage());
}

}
