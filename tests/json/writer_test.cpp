#include "json/reader.h"
#include "json/writer.h"

#include <gtest/gtest.h>

namespace hmi::json {
namespace {

struct QuotedCase {
    std::string text;
    char const* expected;
};

TEST(JsonWriter, QuotesWithTheShortEscapesAndLeavesEverythingElse)
{
    QuotedCase const cases[] = {
        { "", R"("")" },
        { "\"\\", R"("\"\\")" },
        { "\b\t\n\f\r", R"("\b\t\n\f\r")" },
        { std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")" },
        { "/\x7f", "\"/\x7f\"" },
        { "é€😀<>&'", "\"é€😀<>&'\"" },
    };
    for (auto const& [text, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(json::quoted(text), expected);
    }
}

TEST(JsonWriter, WritesCompactlyInKeyOrder)
{
    // The reader keeps only the later "a", so the output holds "y" alone and puts "a" before "b".
    auto value = parse(R"( { "b" : [ 1 , -2 , 1.5 , true , null , {} , [] ] , "a" : "x" , "a" : "y" } )");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(write_compact(*value), R"({"a":"y","b":[1,-2,1.5,true,null,{},[]]})");
}

}
}
