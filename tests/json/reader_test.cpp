#include "json/reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace hmi::json {
namespace {

Value parsed(std::string_view text)
{
    auto value = parse(text);
    EXPECT_TRUE(value.has_value()) << text << ": " << (value ? "" : value.error());
    return value ? *value : Value();
}

std::vector<std::string> keys_in_order(Object const& object)
{
    std::vector<std::string> keys;
    for (auto const& [key, member] : object)
        keys.push_back(key);
    return keys;
}

TEST(JsonReader, LaterOfTwoEqualKeysWins)
{
    Value value = parsed(R"({"a":1,"b":true,"a":{"c":"x"},"b":false})");
    Object const& object = value.as_object();
    ASSERT_EQ(object.size(), 2u);
    EXPECT_EQ(object.at("a"), Value(Object { { "c", Value("x") } }));
    EXPECT_EQ(object.at("b"), Value(false));
}

// Members come in ascending order of their key bytes: upper case before lower
// case, a key before its own extensions, and every non-ASCII key (lead bytes
// 0x80 and up) after every ASCII one, which a signed char comparison breaks.
TEST(JsonReader, MembersComeInKeyByteOrder)
{
    Value value = parsed(R"({"é":1,"z":2,"\u007f":3,"a\u0000":4,"a":5,"B":6,"":7,"€":8,"\u0080":9})");
    std::vector<std::string> const expected { "", "B", "a", std::string("a\0", 2), "z", "\x7f", "\xc2\x80", "\xc3\xa9",
        "\xe2\x82\xac" };
    EXPECT_EQ(keys_in_order(value.as_object()), expected);
}

struct NumberCase {
    char const* text;
    Value expected;
};

TEST(JsonReader, NumbersAreIntegersOnlyWithoutFractionOrExponentAndWithin64Bits)
{
    NumberCase const cases[] = {
        { "0", Value(Unsigned { 0 }) },
        { "7", Value(Unsigned { 7 }) },
        { "-1", Value(Signed { -1 }) },
        { "18446744073709551615", Value(std::numeric_limits<Unsigned>::max()) },
        { "18446744073709551616", Value(18446744073709551616.0) },
        { "-9223372036854775808", Value(std::numeric_limits<Signed>::min()) },
        { "-9223372036854775809", Value(-9223372036854775809.0) },
        { "5.0", Value(5.0) },
        { "5e0", Value(5.0) },
        { "1E2", Value(100.0) },
        { "-0.5", Value(-0.5) },
        { "1.7976931348623157e308", Value(std::numeric_limits<double>::max()) },
        { "4.9e-324", Value(std::numeric_limits<double>::denorm_min()) },
    };
    for (auto const& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parsed(text), expected);
    }
}

// -0 is a float, and a float too small for a double reads as zero of its
// sign; the sign is what the equality of doubles would hide.
TEST(JsonReader, NegativeZeroAndUnderflowKeepTheirSign)
{
    struct SignedZeroCase {
        char const* text;
        bool negative;
    };
    SignedZeroCase const cases[] = {
        { "-0", true },
        { "-0.0", true },
        { "0.0", false },
        { "1e-400", false },
        { "-1e-400", true },
        { "0.000000000000000000001e-320", false },
        { "-2.4e-324", true },
    };
    for (auto const& [text, negative] : cases) {
        SCOPED_TRACE(text);
        Value value = parsed(text);
        ASSERT_TRUE(value.is_float());
        EXPECT_EQ(value.get<Float>(), 0.0);
        EXPECT_EQ(std::signbit(value.get<Float>()), negative);
    }
}

TEST(JsonReader, RefusesWhatIsNotOneJsonDocument)
{
    char const* const cases[] = {
        "1e400",
        "-1e400",
        "1.8e308",
        "100000000000000000000e300",
        "",
        "[1,]",
        "{\"a\":1} 2",
        "01",
        "NaN",
        "\"\xff\"",
        "\"\\ud800\"",
        "{\"a\"}",
    };
    for (char const* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse(text).has_value());
    }
}

// Half of a surrogate pair is no character, so neither half may become the
// bytes of a string: both are refused alike, in values and in keys, with the
// position of the escape. An escaped backslash before "u" is no escape.
TEST(JsonReader, RefusesEveryLoneSurrogateEscapeAtItsPosition)
{
    struct SurrogateCase {
        char const* text;
        std::size_t offset;
    };
    SurrogateCase const cases[] = {
        { R"("\udc00")", 1 },
        { R"(["ok","a\udfff"])", 8 },
        { R"({"\udc00":1})", 2 },
        { R"(["\\u0041\ud83d\ude00\udc00"])", 21 },
        { R"("\ud800")", 1 },
        { R"("\ud800\u0041")", 1 },
        { R"("\udc00\ud800")", 7 },
    };
    for (auto const& [text, offset] : cases) {
        SCOPED_TRACE(text);
        auto refused = parse(text);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error(), "The surrogate pair in string is invalid. at byte " + std::to_string(offset));
    }
    EXPECT_EQ(parsed(R"("\\udc00")"), Value("\\udc00"));
}

std::string nested_arrays(std::size_t depth)
{
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonReader, RefusesNestingBeyondTheLimitWithoutCrashing)
{
    EXPECT_TRUE(parse(nested_arrays(max_nesting_depth)).has_value());
    EXPECT_FALSE(parse(nested_arrays(max_nesting_depth + 1)).has_value());

    std::string deep_objects;
    for (int level = 0; level < 100000; ++level)
        deep_objects += "{\"a\":[";
    auto refused = parse(deep_objects);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().find("recursion limit exceeded"), std::string::npos) << refused.error();
    EXPECT_FALSE(parse(std::string(1000000, '[')).has_value());
}

TEST(JsonReader, KeepsStringBytesIncludingEscapedNul)
{
    Value value = parsed(R"(["a\u0000b","\u00e9\ud83d\ude00","tab\there"])");
    Array const expected { Value(std::string("a\0b", 3)), Value("\xc3\xa9\xf0\x9f\x98\x80"), Value("tab\there") };
    EXPECT_EQ(value.as_array(), expected);
}

}
}
