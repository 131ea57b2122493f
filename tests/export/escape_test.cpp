/*
 * Table-driven checks of the exporter's escapers: every case pairs an input with its exact
 * expected output, and a mismatch reports the input. The HTML, script and JSON escapers rewrite
 * only the characters their cases name and pass other bytes, multi-byte UTF-8 included, unchanged.
 */
#include "export/escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace hmi::exporter {
namespace {

struct TextCase {
    std::string_view input;
    std::string_view expected;
};

TEST(EscapeTest, HtmlEscapeWritesTheFiveEntitiesAndEscapesEntitiesAgain)
{
    // Escaping is not idempotent: the ampersand of an existing entity is escaped again, so "&amp;"
    // becomes "&amp;amp;".
    TextCase const cases[] = {
        { "plain text", "plain text" },
        { "a & b", "a &amp; b" },
        { "<b>\"x\"</b>", "&lt;b&gt;&quot;x&quot;&lt;/b&gt;" },
        { "it's", "it&#39;s" },
        { "&amp;", "&amp;amp;" },
        { "caf\xC3\xA9 \xE2\x80\xA8", "caf\xC3\xA9 \xE2\x80\xA8" },
        { "", "" },
    };
    for (auto const& [input, expected] : cases)
        EXPECT_EQ(html_escape(input), expected) << "input: " << input;
}

TEST(EscapeTest, JsEscapeKeepsAScriptStringLiteralClosed)
{
    TextCase const cases[] = {
        { "a\\b", "a\\\\b" },
        { "say \"hi\"", "say \\\"hi\\\"" },
        { "it's", "it\\'s" },
        { "line\nfeed\rreturn", "line\\nfeed\\rreturn" },
        { "`${x}`", "\\`${x}\\`" },
        { "</script>", "\\x3c/script\\x3e" },
        // Nothing else is escaped: tabs, the ampersand and U+2028 pass.
        { "a\tb & \xE2\x80\xA8", "a\tb & \xE2\x80\xA8" },
        { "\\'", "\\\\\\'" },
    };
    for (auto const& [input, expected] : cases)
        EXPECT_EQ(js_escape(input), expected) << "input: " << input;
}

TEST(EscapeTest, JsonForScriptEscapesWhatCouldEndOrBreakTheScriptElement)
{
    TextCase const cases[] = {
        { R"({"a":"</script>"})", R"({"a":"\u003c/script\u003e"})" },
        { "[\"\xE2\x80\xA8\xE2\x80\xA9\"]", R"(["\u2028\u2029"])" },
        { R"({"k":"caf\u00e9 & more"})", R"({"k":"caf\u00e9 & more"})" },
        // Other characters of the same three-byte range pass whole.
        { "\"\xE2\x80\xA7\xE2\x82\xAC\"", "\"\xE2\x80\xA7\xE2\x82\xAC\"" },
    };
    for (auto const& [input, expected] : cases)
        EXPECT_EQ(json_for_script(input), expected) << "input: " << input;
}

TEST(EscapeTest, SafeIdWritesOneUnderscorePerCharacter)
{
    // The space, the dot and a multi-byte UTF-8 character each become one underscore, so
    // "\xC3\xA9-1 x" gives "_-1_x"; empty input gives "w".
    TextCase const cases[] = {
        { "gauge-1", "gauge-1" },
        { "\xC3\xA9-1 x", "_-1_x" },
        { "a_b.c", "a_b_c" },
        { "\xF0\x9F\x94\x92", "_" },
        { "", "w" },
    };
    for (auto const& [input, expected] : cases)
        EXPECT_EQ(safe_id(input), expected) << "input: " << input;
}

TEST(EscapeTest, SafeColorAcceptsAHashAndThreeToEightHexDigits)
{
    struct ColorCase {
        std::string_view color;
        bool accepted;
    };
    // Three, five, seven and eight digits are accepted and two or nine refused. An accepted colour
    // comes back exactly as written, case included.
    ColorCase const cases[] = {
        { "#abc", true },
        { "#ABCDEF12", true },
        { "#12345", true },
        { "#1234567", true },
        { "#123456789", false },
        { "#12", false },
        { "#ggg", false },
        { "red", false },
        { "", false },
        { "#", false },
        { "abcd", false },
        { "#12 456", false },
    };
    for (auto const& [color, accepted] : cases)
        EXPECT_EQ(safe_color(color, "fallback"), accepted ? color : "fallback") << "colour: " << color;
}

}
}
