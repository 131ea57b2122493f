/*
 * Turns a JSON value into the short phrase that reader messages use to name it. Scalars carry
 * their value in backticks or quotes, while containers give only their kind. A visitor over the
 * value's variant picks the phrase, and floats and strings go through local helpers that keep the
 * text unambiguous.
 */
#include "json/describe.h"

#include "json/writer.h"

namespace hmi::json {

namespace {

std::string float_description_text(double value)
{
    std::string text = shortest_float_text(value);
    // The suffix is added only when the text has no point, exponent or letter of "inf" or "nan":
    // 5.0 prints as "5" and becomes "5.0", while 1e+20 and inf stay as they are.
    if (text.find_first_of(".enia") == std::string::npos)
        text += ".0";
    return text;
}

std::string string_description_text(std::string const& text)
{
    std::string out = "\"";
    // Only quote, backslash, tab, newline and carriage return are escaped; other control bytes and
    // non-ASCII bytes are copied unchanged, unlike append_quoted.
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

}

std::string describe(Value const& value)
{
    struct Visitor {
        std::string operator()(Null) const { return "null"; }
        std::string operator()(bool b) const { return b ? "boolean `true`" : "boolean `false`"; }
        std::string operator()(Unsigned n) const { return "integer `" + std::to_string(n) + "`"; }
        std::string operator()(Signed n) const { return "integer `" + std::to_string(n) + "`"; }
        std::string operator()(Float f) const { return "floating point `" + float_description_text(f) + "`"; }
        std::string operator()(std::string const& s) const { return "string " + string_description_text(s); }
        std::string operator()(Array const&) const { return "sequence"; }
        std::string operator()(Object const&) const { return "map"; }
    };
    return std::visit(Visitor {}, value.storage());
}

}
