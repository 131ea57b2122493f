/*
 * Tests IpcRouter, which checks a call's name and Caller against the built-in PermissionGrant and
 * then sends "plugin:<plugin>|<command>" calls to the plugin that the lookup returns and other
 * names to the commands Dispatcher. Every path, refusal included, answers through the call's
 * Responder. The Router fixture builds a dispatcher whose tasks run inline and whose network
 * transfers fail the test, plus a lookup that knows one plugin, so each answer exists by the time
 * route returns.
 */
#include "shell/ipc_router.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

using namespace hmi;
using namespace hmi::shell;

// Answers "open" with its command and arguments so a test can see exactly what the router passed;
// any other command is UnknownCommand.
class EchoPlugin final : public Plugin {
public:
    std::string_view name() const override { return "dialog"; }
    PluginHandled handle(PluginCall& call) override
    {
        if (call.command != "open")
            return PluginHandled::UnknownCommand;
        call.responder.resolve(json::Object { { "command", call.command }, { "arguments", call.arguments } });
        return PluginHandled::Taken;
    }
};

struct Router {
    PermissionGrant grant = PermissionGrant::built_in();
    // A deploy that got past the router would reach the network here.
    commands::Dispatcher dispatcher { {
        .start_task = [](std::function<void()> task) { task(); },
        .start_transfer = [](std::unique_ptr<commands::HttpTransfer>) { ADD_FAILURE() << "a deploy was sent"; },
    } };
    EchoPlugin plugin;
    // Only "dialog" resolves to a plugin; every other plugin name looks up to null.
    IpcRouter router { grant, dispatcher,
        [this](std::string_view name) -> Plugin* { return name == "dialog" ? &plugin : nullptr; } };

    // Captures the single answer. An unanswered call fails the test and returns the error
    // "unanswered".
    commands::Answer call(std::string name, json::Value arguments, Caller caller)
    {
        std::optional<commands::Answer> answer;
        router.route({ std::move(name), std::move(arguments), std::move(caller),
            commands::Responder([&](commands::Answer value) { answer = std::move(value); }) });
        EXPECT_TRUE(answer.has_value()) << "the call was left unanswered";
        return answer.value_or(std::unexpected("unanswered"));
    }
};

// Only main_page is the application's own top frame in window "main"; each other caller differs
// from it in one field.
Caller const main_page { "main", PageOrigin::ApplicationAssets, FrameKind::Main };
Caller const preview_frame { "main", PageOrigin::ApplicationAssets, FrameKind::Sub };
Caller const remote_page { "main", PageOrigin::Other, FrameKind::Main };
Caller const other_window { "other", PageOrigin::ApplicationAssets, FrameKind::Main };

TEST(IpcRouter, SendsAdmittedPluginCommandsToTheirPlugin)
{
    Router router;
    json::Object const arguments { { "options", json::Object { { "title", "Open Project" } } } };
    auto const answer = router.call("plugin:dialog|open", arguments, main_page);
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(*answer, json::Value(json::Object { { "command", "open" }, { "arguments", arguments } }));
}

TEST(IpcRouter, AnswersEveryRefusedOrUnknownName)
{
    Router router;
    struct Case {
        char const* name;
        Caller caller;
        char const* error;
    };
    // A name or caller the grant refuses gets "not allowed", even for plugins that do not exist,
    // such as fs. A granted name that no plugin or command serves gets "not found".
    // "plugin:dialog" has no command part and is refused. "Export_hmi" shows names are matched
    // case-sensitively.
    std::array const cases {
        Case { "plugin:dialog|open", preview_frame, "Command plugin:dialog|open not allowed" },
        Case { "plugin:dialog|open", remote_page, "Command plugin:dialog|open not allowed" },
        Case { "plugin:dialog|open", other_window, "Command plugin:dialog|open not allowed" },
        Case { "plugin:fs|read_text_file", main_page, "Command plugin:fs|read_text_file not allowed" },
        Case { "plugin:deep-link|register", main_page, "Command plugin:deep-link|register not allowed" },
        Case { "plugin:dialog", main_page, "Command plugin:dialog not allowed" },
        Case { "plugin:dialog|save", main_page, "Command plugin:dialog|save not found" },
        Case { "plugin:menu|new", main_page, "Command plugin:menu|new not found" },
        Case { "export_hmi", remote_page, "Command export_hmi not allowed" },
        Case { "no_such_command", main_page, "Command no_such_command not found" },
        Case { "Export_hmi", main_page, "Command Export_hmi not found" },
    };
    for (auto const& test : cases) {
        auto const answer = router.call(test.name, json::Object {}, test.caller);
        ASSERT_FALSE(answer.has_value()) << test.name;
        EXPECT_EQ(answer.error(), test.error) << test.name;
    }
}

TEST(IpcRouter, SendsTheProgramsOwnCommandsToTheDispatcherFromTheTopFrameAlone)
{
    Router router;
    // The program's own commands are admitted from window "other" as well, whereas the dialog
    // plugin refused it.
    for (auto const& caller : { main_page, other_window }) {
        auto const answer = router.call("load_project_data", json::Object {}, caller);
        ASSERT_FALSE(answer.has_value());
        // The dispatcher's argument error, not the router's refusal.
        EXPECT_NE(answer.error().find("path"), std::string::npos) << answer.error();
    }
    // A sub-frame of the application's own page, with arguments that the
    // dispatcher would take: the file stays unread and unwritten, the device
    // unreached.
    std::array<std::pair<char const*, json::Object>, 3> const commands { {
        { "save_project_data", { { "path", "/tmp/hmi-router-test-never-written" }, { "data", "x" } } },
        { "load_project_data", { { "path", "/etc/hostname" } } },
        { "deploy_to_rpi5", { { "ip", "127.0.0.1" }, { "port", json::Unsigned { 9 } }, { "html", "<p>" } } },
    } };
    // The arguments would satisfy the dispatcher, so the "not allowed" error can come only from
    // the router refusing the sub-frame. A deploy that slipped through would hit the
    // start_transfer failure.
    for (auto const& [name, arguments] : commands) {
        auto const answer = router.call(name, arguments, preview_frame);
        ASSERT_FALSE(answer.has_value()) << name;
        EXPECT_EQ(answer.error(), std::string("Command ") + name + " not allowed");
    }
}

TEST(IpcRouter, RefusesPluginArgumentsThatAreNotAnObject)
{
    Router router;
    // An array for a plugin call is refused by the router before the plugin sees it.
    auto const answer = router.call("plugin:dialog|open", json::Array {}, main_page);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), "invalid args for command plugin:dialog|open: expected an object");
}

TEST(IpcRouter, ParsesPluginCommandNames)
{
    auto const name = parse_plugin_command_name("plugin:deep-link|get_current");
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(name->plugin, "deep-link");
    EXPECT_EQ(name->command, "get_current");
    // Refused in turn: empty plugin and command, empty plugin, empty command, no "|" separator,
    // and no "plugin:" prefix.
    for (auto const* bad : { "plugin:", "plugin:|x", "plugin:x|", "plugin:x", "export_hmi" })
        EXPECT_FALSE(parse_plugin_command_name(bad).has_value()) << bad;
}

}
