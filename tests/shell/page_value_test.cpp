/*
 * Checks that page_value_of turns a JSON answer into a JavaScriptCore value inside a fresh
 * context, or refuses it with answer_not_a_page_value_text when a string anywhere in it is not
 * valid UTF-8. page_json_of writes the converted value back out as JSON text, so each case can be
 * compared with json::write_compact of the same answer.
 */
#include "shell/gtk/page_value.h"

#include "json/writer.h"

#include <gtest/gtest.h>

namespace {

using namespace hmi;
using namespace hmi::shell::gtk;

std::expected<std::string, std::string> page_json_of(json::Value const& answer)
{
    JSCContext* context = jsc_context_new();
    auto const value = page_value_of(context, answer);
    std::expected<std::string, std::string> result = std::unexpected(value ? std::string() : value.error());
    if (value) {
        // An indent of 0 asks jsc_value_to_json for compact text, which can then be compared byte
        // for byte with write_compact.
        gchar* text = jsc_value_to_json(*value, 0);
        result = std::string(text);
        g_free(text);
        g_object_unref(*value);
    }
    // The value is released before the context it was made in; the context goes last.
    g_object_unref(context);
    return result;
}

TEST(PageValue, AnAnswerThatIsNotUtf8BecomesAnErrorInsteadOfNoValue)
{
    for (json::Value const& answer : { json::Value("/tmp/Anlage-M\xfcnchen/line.thmi"),
             json::Value(json::Array { "ok", "\xff" }), json::Value(json::Object { { "path", "\xc3" } }) }) {
        auto const page_json = page_json_of(answer);
        ASSERT_FALSE(page_json.has_value());
        EXPECT_EQ(page_json.error(), answer_not_a_page_value_text);
    }
}

TEST(PageValue, EveryOtherAnswerReachesThePageAsItsValue)
{
    for (json::Value const& answer : { json::Value(), json::Value("/tmp/Anlage-M\xC3\xBCnchen/line.thmi"),
             json::Value(json::Object { { "n", 1.5 }, { "list", json::Array { true, "\"\n" } } }) }) {
        auto const page_json = page_json_of(answer);
        ASSERT_TRUE(page_json.has_value()) << page_json.error();
        EXPECT_EQ(*page_json, json::write_compact(answer));
    }
}

}
