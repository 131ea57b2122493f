/*
 * Checks that describe gives each kind of JSON value the phrase the reader messages use. Null and
 * the two containers get a bare word, booleans and numbers get their kind and the value in
 * backticks, and strings get a quoted, escaped form.
 */
#include "json/describe.h"

#include <gtest/gtest.h>

namespace hmi::json {
namespace {

struct DescribeCase {
    Value value;
    char const* expected;
};

TEST(JsonDescribe, NamesEachValueAsTheReaderMessagesDo)
{
    // Floats always keep a fractional part, so 5.0 and -0.0 stay distinct from the integers 5 and
    // 0. Only the quote, backslash, tab, newline and return are escaped in strings; non-ASCII and
    // angle brackets pass through unchanged.
    DescribeCase const cases[] = {
        { Value(Null {}), "null" },
        { Value(true), "boolean `true`" },
        { Value(false), "boolean `false`" },
        { Value(Unsigned { 18446744073709551615u }), "integer `18446744073709551615`" },
        { Value(Signed { -9223372036854775807 - 1 }), "integer `-9223372036854775808`" },
        { Value(1.5), "floating point `1.5`" },
        { Value(5.0), "floating point `5.0`" },
        { Value(-0.0), "floating point `-0.0`" },
        { Value(0.1), "floating point `0.1`" },
        { Value("10"), "string \"10\"" },
        { Value("say \"hi\"\\\t\n\r"), "string \"say \\\"hi\\\"\\\\\\t\\n\\r\"" },
        { Value("é<>"), "string \"é<>\"" },
        { Value(Array {}), "sequence" },
        { Value(Object {}), "map" },
    };
    for (auto const& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(describe(value), expected);
    }
}

}
}
