/*
 * Checks how the dispatcher treats a call before any command runs: names that are not exactly a
 * command are declined, bad arguments are rejected with a text naming the argument and command,
 * and a port must be an integer that fits sixteen bits. Most cases go through `invoke` or
 * `rejection_of` by name and JSON text. The bytes-payload and port cases build a `CommandCall`
 * themselves and call the argument readers directly. The export case checks that the object and
 * array spellings of one request give the same answer.
 */
#include "call_driver.h"

#include "commands/arguments.h"

namespace {

using namespace hmi;
using hmi::testing::invoke;
using hmi::testing::rejection_of;

TEST(Dispatch, DeclinesNamesThatAreNotExactlyACommand)
{
    // Each name is near a real command but not equal to it: another case, a trailing space, a
    // prefix, the empty name, and a name in another form.
    for (char const* name : { "Export_hmi", "export_hmi ", "export", "", "plugin:dialog|open" }) {
        auto result = invoke(name, "{}");
        EXPECT_EQ(result.dispatched, commands::Dispatched::Declined) << name;
        // The dispatcher leaves a declined call to the shell, which answers
        // it with the not-found text; alone, the call is only rejected as
        // unanswered when it goes away.
        ASSERT_TRUE(result.answer.has_value()) << name;
        EXPECT_EQ(*result.answer, commands::Answer(std::unexpected(std::string(commands::unanswered_call_text))))
            << name;
    }
    // The not-found text repeats the name exactly as the call spelled it, case included.
    EXPECT_EQ(commands::command_not_found_text("Export_hmi"), "Command Export_hmi not found");
}

// One row of expected rejections; `rejection` is the whole error text, or `<os error>` when only
// the system error is checked.
struct ArgumentCase {
    char const* command;
    char const* arguments;
    char const* rejection;
};

TEST(Dispatch, ArgumentErrorsNameTheFirstBadArgumentInReadingOrder)
{
    // An array, a null and a key in the wrong case all count as missing or mistyped `request`.
    // Every text has the form "invalid args `key` for command `name`: reason".
    ArgumentCase const cases[] = {
        { "export_hmi", "{}",
            "invalid args `request` for command `export_hmi`: command export_hmi missing required key request" },
        { "export_hmi", "[]",
            "invalid args `request` for command `export_hmi`: command export_hmi missing required key request" },
        { "export_hmi", R"({"request":null})",
            "invalid args `request` for command `export_hmi`: invalid type: null, expected struct ExportRequest" },
        { "export_hmi", R"({"Request":{}})",
            "invalid args `request` for command `export_hmi`: command export_hmi missing required key request" },
        { "save_project_data", "{}",
            "invalid args `path` for command `save_project_data`: command save_project_data missing required key path" },
        { "save_project_data", R"({"path":"/tmp/hmi-never-written","data":5})",
            "invalid args `data` for command `save_project_data`: invalid type: integer `5`, expected a string" },
        { "load_project_data", R"({"Path":"/tmp/x"})",
            "invalid args `path` for command `load_project_data`: command load_project_data missing required key path" },
        { "load_project_data", R"({"path":1.5})",
            "invalid args `path` for command `load_project_data`: invalid type: floating point `1.5`, expected a string" },
        { "load_project_data", R"({"path":"a\"b\\c\n"})", "<os error>" },
    };
    for (auto const& c : cases) {
        std::string const rejection = rejection_of(c.command, c.arguments);
        // The path with a quote, a backslash and a newline decodes to a valid string, so the only
        // failure left is the file system's: no such file (os error 2).
        if (std::string_view(c.rejection) == "<os error>")
            EXPECT_NE(rejection.find("(os error 2)"), std::string::npos) << rejection;
        else
            EXPECT_EQ(rejection, c.rejection) << c.command << " " << c.arguments;
    }
}

TEST(Dispatch, BytesPayloadIsNamedInTheReason)
{
    // A call whose payload is raw bytes instead of JSON, with a responder that drops its answer,
    // since only the argument reader is under test.
    commands::CommandCall call { "load_project_data", commands::Bytes { 1, 2, 3 },
        commands::Responder([](commands::Answer) { }) };
    auto path = commands::read_text_argument(call, "path");
    ASSERT_FALSE(path.has_value());
    EXPECT_EQ(path.error(),
        "invalid args `path` for command `load_project_data`: command load_project_data expected a value for key path "
        "but the IPC call used a bytes payload");
}

TEST(Dispatch, PortReadsOnlyIntegersThatFitSixteenBits)
{
    struct PortCase {
        char const* value;
        char const* outcome;
    };
    PortCase const cases[] = {
        { "0", "0" },
        { "65535", "65535" },
        { "65536", "invalid value: integer `65536`, expected u16" },
        { "70000", "invalid value: integer `70000`, expected u16" },
        { "-1", "invalid value: integer `-1`, expected u16" },
        { "8080.5", "invalid type: floating point `8080.5`, expected u16" },
        { "8080.0", "invalid type: floating point `8080.0`, expected u16" },
        { "\"8080\"", "invalid type: string \"8080\", expected u16" },
        { "null", "invalid type: null, expected u16" },
    };
    for (auto const& c : cases) {
        // Wraps each value as the `port` field of a JSON object, e.g. `{"port":65536}`.
        auto arguments = json::parse(std::string(R"({"port":)") + c.value + "}");
        ASSERT_TRUE(arguments.has_value());
        commands::CommandCall call { "deploy_to_rpi5", std::move(*arguments),
            commands::Responder([](commands::Answer) { }) };
        auto port = commands::read_port_argument(call, "port");
        std::string const outcome = port ? std::to_string(*port) : port.error();
        // On success the expected text is the row's text itself, so a row meant to fail but read
        // as a port, such as 65536, would compare "65536" with its error text and fail.
        std::string const expected
            = port ? c.outcome : std::string("invalid args `port` for command `deploy_to_rpi5`: ") + c.outcome;
        EXPECT_EQ(outcome, expected) << c.value;
    }
}

TEST(Dispatch, ExportAnswersThePageForObjectAndArrayForms)
{
    // The same request twice, first as an object with named fields, then as an array with the
    // screens first and the PLC address second.
    auto object_form = invoke("export_hmi", R"({"request":{"screens":[],"plcIp":"127.0.0.1:9"}})");
    auto array_form = invoke("export_hmi", R"({"request":[[],"127.0.0.1:9"]})");
    ASSERT_TRUE(object_form.answer && object_form.answer->has_value());
    ASSERT_TRUE(array_form.answer && array_form.answer->has_value());
    EXPECT_TRUE((*object_form.answer)->as_string().starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(**object_form.answer, **array_form.answer);
}

}
