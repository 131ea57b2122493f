/*
 * Serializes a JSON value as compact text. write_value recurses over the variant and appends
 * everything to one output string, and both strings and object keys go through append_quoted.
 * Object members come out in the map's key order, so equal values always give the same bytes.
 * shortest_float_text is also what describe.cpp uses for floats.
 */
#include "json/writer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace hmi::json {

void append_quoted(std::string& out, std::string_view text)
{
    static constexpr char hex_digits[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out.push_back(hex_digits[(c >> 4) & 0xF]);
                out.push_back(hex_digits[c & 0xF]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

std::string quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    append_quoted(out, text);
    return out;
}

std::string shortest_float_text(double value)
{
    // 64 characters is well above the longest shortest-form double text, so result.ptr marks the
    // end of the digits.
    std::array<char, 64> buffer {};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

namespace {

void write_value(std::string& out, Value const& value)
{
    struct Visitor {
        std::string& out;
        void operator()(Null) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(Unsigned n) const { out += std::to_string(n); }
        void operator()(Signed n) const { out += std::to_string(n); }
        // NaN and the infinities have no JSON spelling, so they become null and do not read back
        // as floats.
        void operator()(Float f) const { out += std::isfinite(f) ? shortest_float_text(f) : "null"; }
        void operator()(std::string const& s) const { append_quoted(out, s); }
        void operator()(Array const& array) const
        {
            out.push_back('[');
            // A comma goes before every element but the first, so an empty array writes "[]".
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (i > 0)
                    out.push_back(',');
                write_value(out, array[i]);
            }
            out.push_back(']');
        }
        void operator()(Object const& object) const
        {
            out.push_back('{');
            bool first = true;
            for (auto const& [key, member] : object) {
                if (!first)
                    out.push_back(',');
                first = false;
                append_quoted(out, key);
                out.push_back(':');
                write_value(out, member);
            }
            out.push_back('}');
        }
    };
    // The visitor holds a reference to out, so nested containers append in place instead of
    // building substrings.
    std::visit(Visitor { out }, value.storage());
}

}

std::string write_compact(Value const& value)
{
    std::string out;
    write_value(out, value);
    return out;
}

}
