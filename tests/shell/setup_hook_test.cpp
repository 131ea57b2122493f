/*
 * Tests run_setup_hook against a FakeApplication, which records the plugins installed into it, the
 * URL schemes registered and the events held or emitted. The hook installs the plugins from the
 * given factories in order, stops at the first install error and returns it, and registers the
 * scheme. Once set up, opened URLs of that scheme are forwarded as deep-link events.
 */
#include "fake_application.h"

#include "shell/setup_hook.h"

#include <gtest/gtest.h>

namespace {

using namespace hmi;
using namespace hmi::shell;
using fakes::FakeApplication;

AssetTable const no_assets {};

// Named like the updater and always failing its install, so the hook's error path can be checked
// at one slot of the list.
class FailingPlugin final : public Plugin {
public:
    std::string_view name() const override { return "updater"; }
    std::expected<void, std::string> install(Application&, json::Value const&) override
    {
        return std::unexpected("no endpoint");
    }
    PluginHandled handle(PluginCall&) override { return PluginHandled::UnknownCommand; }
};

TEST(SetupHook, InstallsTheFivePluginsInOrderAndRegistersTheScheme)
{
    auto const context = make_application_context(no_assets);
    FakeApplication application(context);
    // A refusal with the unsupported-platform text is not a failure: setup still succeeds, unlike
    // the other refusal in ARejectedSchemeRegistrationFailsSetUp.
    application.registration_result = std::unexpected(std::string(unsupported_platform_text));
    EXPECT_TRUE(run_setup_hook(application, standard_plugins()).has_value());
    EXPECT_EQ(application.installed, (std::vector<std::string> { "dialog", "fs", "updater", "process", "deep-link" }));
    EXPECT_EQ(application.registered_schemes, (std::vector<std::string> { "tesarin-hmi" }));
}

TEST(SetupHook, StopsAtTheFirstFailingPlugin)
{
    auto const context = make_application_context(no_assets);
    FakeApplication application(context);
    auto plugins = standard_plugins();
    // Slot 2 is the third factory: dialog and fs install first, the failing one is recorded, and
    // nothing after it is installed.
    plugins[2] = [] { return std::make_unique<FailingPlugin>(); };
    auto const result = run_setup_hook(application, plugins);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "no endpoint");
    EXPECT_EQ(application.installed, (std::vector<std::string> { "dialog", "fs", "updater" }));
    EXPECT_EQ(setup_failure_text(result.error()),
        "Failed to setup app: error encountered during setup hook: no endpoint");
}

TEST(SetupHook, ARejectedSchemeRegistrationFailsSetUp)
{
    auto const context = make_application_context(no_assets);
    FakeApplication application(context);
    application.registration_result = std::unexpected(std::string("the desktop refused"));
    auto const result = run_setup_hook(application, standard_plugins());
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "the desktop refused");
}

// The events wait for the page's listener: the URL that starts the program
// comes before the page has loaded.
TEST(SetupHook, ForwardsEachOpenedUrlOfTheSchemeAsOneDeepLinkEvent)
{
    auto const context = make_application_context(no_assets);
    FakeApplication application(context);
    ASSERT_TRUE(run_setup_hook(application, standard_plugins()).has_value());

    // The scheme matches regardless of letter case and only when a colon follows it directly, so
    // the upper-case URL is forwarded while the longer scheme, mailto and https are dropped.
    application.open_urls({ "tesarin-hmi://open?scada=http://127.0.0.1:8081/a%20b", "mailto:someone", "TESARIN-HMI:x",
        "tesarin-hmix://no" });
    application.open_urls({ "tesarin-hmi://second" });
    application.open_urls({ "https://127.0.0.1/" });
    std::vector<std::pair<std::string, json::Value>> const expected {
        { "deep-link", "tesarin-hmi://open?scada=http://127.0.0.1:8081/a%20b" },
        { "deep-link", "TESARIN-HMI:x" },
        { "deep-link", "tesarin-hmi://second" },
    };
    EXPECT_EQ(application.held_or_emitted, expected);
    // Nothing reaches emitted: with no page listener yet, each event stays held.
    EXPECT_TRUE(application.emitted.empty());
}

}
