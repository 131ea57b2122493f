/*
 * Tests the dialog plugin's open and save commands against a fake application whose chosen_paths
 * act as the user's choice. Valid UTF-8 paths come back unchanged, a cancel gives null, and
 * several paths come back as an array. Any path that is not valid UTF-8 turns the whole answer
 * into an error naming it.
 */
#include "fake_application.h"

#include "shell/plugins/dialog_plugin.h"

#include <gtest/gtest.h>

namespace {

using namespace hmi;
using namespace hmi::shell;
using fakes::FakeApplication;

AssetTable const no_assets {};

// Installs a fresh plugin and sends one call carrying the multiple option, capturing the answer
// through the responder. The call must be taken and answered before handle returns, because answer
// is read right after. If no answer came, the helper returns an "unanswered" error.
commands::Answer answer_dialog(std::string const& command, std::optional<std::vector<std::string>> chosen,
    bool multiple = false)
{
    auto const context = make_application_context(no_assets);
    FakeApplication application(context);
    application.chosen_paths = std::move(chosen);
    DialogPlugin plugin;
    EXPECT_TRUE(plugin.install(application, json::Value()).has_value());
    std::optional<commands::Answer> answer;
    PluginCall call { command, json::Object { { "options", json::Object { { "multiple", multiple } } } },
        commands::Responder([&](commands::Answer value) { answer = std::move(value); }) };
    EXPECT_EQ(plugin.handle(call), PluginHandled::Taken);
    EXPECT_TRUE(answer.has_value()) << "the dialog's call was left unanswered";
    return answer.value_or(std::unexpected("unanswered"));
}

// A folder named in Latin-1, as older systems and archives leave them.
std::string const latin1_folder = "/tmp/Anlage-M\xfcnchen";

TEST(DialogPlugin, RefusesAChosenPathThatIsNotUtf8AndNamesIt)
{
    // In the message the invalid byte appears as U+FFFD, written as the three bytes EF BF BD, so
    // the refusal is itself valid UTF-8.
    std::string const refusal = "/tmp/Anlage-M\xEF\xBF\xBDnchen/line.thmi cannot be used: its name is not valid UTF-8";
    for (auto const* command : { "open", "save" }) {
        auto const answer = answer_dialog(command, std::vector<std::string> { latin1_folder + "/line.thmi" });
        ASSERT_FALSE(answer.has_value()) << command;
        EXPECT_EQ(answer.error(), refusal) << command;
    }
    // One bad path among several refuses the whole answer, even though the first path is valid.
    auto const several
        = answer_dialog("open", std::vector<std::string> { "/tmp/a.thmi", latin1_folder + "/line.thmi" }, true);
    ASSERT_FALSE(several.has_value());
    EXPECT_EQ(several.error(), refusal);
}

TEST(DialogPlugin, AnswersUtf8PathsUnchangedAndNullWhenCancelled)
{
    std::string const path = "/tmp/Anlage-M\xC3\xBCnchen/line.thmi";
    for (auto const* command : { "open", "save" }) {
        EXPECT_EQ(answer_dialog(command, std::vector<std::string> { path }), commands::Answer(json::Value(path)))
            << command;
        EXPECT_EQ(answer_dialog(command, std::nullopt), commands::Answer(json::Value())) << command;
    }
    EXPECT_EQ(answer_dialog("open", std::vector<std::string> { path, "/tmp/b.thmi" }, true),
        commands::Answer(json::Value(json::Array { path, "/tmp/b.thmi" })));
}

}
