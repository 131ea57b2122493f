// Half of a surrogate pair, as a page's JSON serialiser writes it for a
// broken string, is no character: such a call reaches no command, so no
// file is written, read or exported with bytes that are not UTF-8. A whole
// pair is one four-byte character.

#include "file_fixture.h"

#include <fcntl.h>

namespace {

using hmi::testing::answer_to_text;
using hmi::testing::FileCommands;

struct EscapeCase {
    char const* escapes;
    // The escapes' code units each written as UTF-8 would write it: the
    // character of a whole pair, and bytes that are not UTF-8 otherwise.
    char const* unit_bytes;
    bool refused;
};

EscapeCase const escape_cases[] = {
    { R"(\udc00)", "\xED\xB0\x80", true },
    { R"(\udfff)", "\xED\xBF\xBF", true },
    { R"(\ud800)", "\xED\xA0\x80", true },
    { R"(\ud800\u0041)",
        "\xED\xA0\x80"
        "A",
        true },
    { R"(\udc00\ud800)", "\xED\xB0\x80\xED\xA0\x80", true },
    { R"(\ud83d\ude00)", "\xF0\x9F\x98\x80", false },
};

// A JSON string of `text` followed by `escapes`, written into it unchanged.
std::string quoted_with_escapes(std::string const& text, std::string_view escapes)
{
    std::string quoted = hmi::json::quoted(text);
    quoted.insert(quoted.size() - 1, escapes);
    return quoted;
}

constexpr std::string_view surrogate_refusal = "The surrogate pair in string is invalid.";

void expect_refused(std::expected<hmi::commands::Answer, std::string> const& outcome)
{
    ASSERT_FALSE(outcome.has_value()) << "the call reached the command";
    EXPECT_TRUE(outcome.error().starts_with(surrogate_refusal)) << outcome.error();
}

TEST_F(FileCommands, LoneSurrogateEscapesReachNoCommandAndPairsBecomeOneCharacter)
{
    for (auto const& [escapes, unit_bytes, refused] : escape_cases) {
        SCOPED_TRACE(escapes);
        std::string const saved = path("saved.thmi");
        auto const save_outcome = answer_to_text("save_project_data",
            R"({"path":)" + hmi::json::quoted(saved) + R"(,"data":)" + quoted_with_escapes("a", escapes) + "}");

        // A file whose name holds the bytes the escapes would become if the
        // reader took them one code unit at a time.
        std::string const named = path("named-") + unit_bytes;
        write_raw(named, "the file behind the name");
        auto const load_outcome
            = answer_to_text("load_project_data", R"({"path":)" + quoted_with_escapes(path("named-"), escapes) + "}");

        auto const export_outcome = answer_to_text("export_hmi",
            R"({"request":{"screens":[{"id":"s","name":"Main","widgets":[{"id":"w","type":"text","label":)"
                + quoted_with_escapes("Label ", escapes)
                + R"(,"x":0,"y":0,"width":90,"height":20}]}],"plcIp":"127.0.0.1"}})");

        if (refused) {
            expect_refused(save_outcome);
            EXPECT_FALSE(std::filesystem::exists(saved)) << "no file is written";
            expect_refused(load_outcome);
            expect_refused(export_outcome);
        } else {
            ASSERT_TRUE(save_outcome.has_value() && save_outcome->has_value());
            EXPECT_EQ(read_raw(saved), std::string("a") + unit_bytes);
            ASSERT_TRUE(load_outcome.has_value() && load_outcome->has_value());
            EXPECT_EQ((*load_outcome)->as_string(), "the file behind the name");
            ASSERT_TRUE(export_outcome.has_value() && export_outcome->has_value());
            EXPECT_NE((*export_outcome)->as_string().find(std::string(">Label ") + unit_bytes + "<"),
                std::string::npos);
        }
        std::filesystem::remove(saved);
        std::filesystem::remove(named);
    }
}

}
