/*
 * Turns doubles into the page's number text. to_chars gives the shortest round-trip scientific
 * form, shortest_decimal splits it into digits and the place of the point, and positional lays
 * these out without an exponent. number_text adds the sign and handles zero and the non-finite
 * values itself.
 */
#include "export/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace hmi::exporter {

namespace {

// A positive value as its significant digits and the place of the decimal
// point: the point stands after `point` digits, so 0.05 is {"5", -1} and
// 1200 is {"12", 4}.
struct Decimal {
    std::string digits;
    int point = 0;
};

// The shortest round-trip digits of a finite positive value, taken from its
// scientific form "d.ddde±x".
Decimal shortest_decimal(double magnitude)
{
    std::array<char, 64> buffer {};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific);
    std::string_view text(buffer.data(), result.ptr);
    std::size_t const e = text.find('e');
    Decimal decimal;
    for (char c : text.substr(0, e)) {
        if (c != '.')
            decimal.digits.push_back(c);
    }
    int exponent = 0;
    std::string_view exponent_text = text.substr(e + 1);
    // from_chars does not accept a leading "+", so it is dropped; a "-" stays for a negative
    // exponent.
    if (exponent_text.front() == '+')
        exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    // An exponent x puts the point after x + 1 digits: 1.2e+03 gives digits "12" and point 4.
    decimal.point = exponent + 1;
    return decimal;
}

std::string positional(Decimal const& decimal)
{
    int const count = static_cast<int>(decimal.digits.size());
    int const point = decimal.point;
    if (point <= 0)
        return "0." + std::string(static_cast<std::size_t>(-point), '0') + decimal.digits;
    if (point >= count)
        return decimal.digits + std::string(static_cast<std::size_t>(point - count), '0');
    return decimal.digits.substr(0, static_cast<std::size_t>(point)) + "."
        + decimal.digits.substr(static_cast<std::size_t>(point));
}

}

std::string number_text(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::string const sign = std::signbit(value) ? "-" : "";
    // -0 compares equal to 0 and reaches here with the sign "-", which gives "-0".
    if (value == 0)
        return sign + "0";
    return sign + positional(shortest_decimal(std::fabs(value)));
}

std::string integer_text(std::int64_t value)
{
    return std::to_string(value);
}

}
