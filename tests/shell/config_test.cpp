/*
 * Pins the shell's built-in configuration, starting with product identity, the single main window
 * and the content security policy. It also covers the bundle icons and frontend paths, the
 * deep-link and updater plugin settings, and the package info and bundle properties. Finally it
 * checks the application context's permission manifests, default window icon and grant. Every test
 * only reads values from freshly made objects.
 */
#include "shell/config.h"
#include "shell/context.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace hmi;
using namespace hmi::shell;

// The context is built over an empty asset table, and none of these tests reads an asset.
AssetTable const empty_assets {};

TEST(ShellConfig, CarriesTheBuiltInSettings)
{
    auto const config = make_shell_config();
    EXPECT_EQ(config.product_name, "Tesarin HMI");
    EXPECT_EQ(config.version, "1.0.1");
    EXPECT_EQ(config.identifier, "com.quarnelstead.tesarin-hmi");
    ASSERT_EQ(config.windows.size(), 1u);
    EXPECT_EQ(config.windows[0].label, "main");
    EXPECT_EQ(config.windows[0].url, "index.html");
    EXPECT_EQ(config.windows[0].title, "Tesarin HMI Designer");
    EXPECT_EQ(config.windows[0].width, 1280u);
    EXPECT_EQ(config.windows[0].height, 800u);
    EXPECT_EQ(config.content_security_policy,
        "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self' http: https: ws: wss:; "
        "img-src 'self' data: blob:; font-src 'self' data:");
    EXPECT_EQ(config.content_security_policy.size(), 164u);
    EXPECT_EQ(config.bundle_icons,
        (std::vector<std::string> { "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
            "icons/icon.ico" }));
    EXPECT_EQ(config.frontend_dist, "../dist");
    // Only the port and trailing slash are fixed; the host part is left open.
    EXPECT_TRUE(config.development_url.ends_with(":1450/"));
}

TEST(ShellConfig, PluginSettingsHoldTheDeepLinkSchemeAndTheUpdater)
{
    auto const config = make_shell_config();
    EXPECT_EQ(config.plugin_settings.size(), 2u);
    auto const deep_link = plugin_settings_for(config, "deep-link");
    EXPECT_EQ(deep_link,
        json::Value(json::Object { { "desktop", json::Object { { "schemes", json::Array { "tesarin-hmi" } } } } }));

    auto const updater = plugin_settings_for(config, "updater");
    ASSERT_TRUE(updater.is_object());
    auto const* endpoints = json::find_member(updater.as_object(), "endpoints");
    ASSERT_TRUE(endpoints && endpoints->is_array() && endpoints->as_array().size() == 1);
    // Only the endpoint's ending is checked, and it keeps its {{target}}, {{arch}} and
    // {{current_version}} placeholders unfilled.
    EXPECT_TRUE(endpoints->as_array()[0].as_string().ends_with("/update/{{target}}/{{arch}}/{{current_version}}"));
    auto const* pubkey = json::find_member(updater.as_object(), "pubkey");
    ASSERT_TRUE(pubkey && pubkey->is_string());
    // Only the key's length is pinned, not its content.
    EXPECT_EQ(pubkey->as_string().size(), 152u);
    // A plugin without settings, here dialog, yields a null value rather than an error.
    EXPECT_TRUE(plugin_settings_for(config, "dialog").is_null());
}

TEST(ShellConfig, PackageAndBundleKeepTheirOwnVersions)
{
    auto const package = make_package_info();
    EXPECT_EQ(package.name, "Tesarin HMI");
    EXPECT_EQ(package.version.major, 1u);
    EXPECT_EQ(package.version.minor, 0u);
    EXPECT_EQ(package.version.patch, 1u);
    EXPECT_TRUE(package.authors.empty());
    EXPECT_TRUE(package.description.empty());
    EXPECT_EQ(package.executable, "tesarin_hmi");

    auto const properties = bundle_properties();
    // Looks up a property by projecting onto BundleProperty::key. A missing key yields "<absent>",
    // so the comparison fails with a readable value instead of dereferencing end().
    auto const value_of = [&](std::string_view key) {
        auto const found = std::ranges::find(properties, key, &BundleProperty::key);
        return found == properties.end() ? std::string_view("<absent>") : found->value;
    };
    EXPECT_EQ(properties.size(), 7u);
    EXPECT_EQ(value_of("CFBundleIdentifier"), "com.quarnelstead.tesarin-hmi");
    EXPECT_EQ(value_of("CFBundleName"), "Tesarin HMI");
    // The bundle reports 1.0.0 while the package reports 1.0.1, and each is checked on its own.
    EXPECT_EQ(value_of("CFBundleVersion"), "1.0.0");
    EXPECT_EQ(value_of("CFBundleShortVersionString"), "1.0.0");
    EXPECT_EQ(value_of("CFBundleExecutable"), "tesarin_hmi");
    EXPECT_EQ(value_of("CFBundlePackageType"), "APPL");
    EXPECT_EQ(value_of("LSMinimumSystemVersion"), "13.0");
}

TEST(ApplicationContext, CarriesFifteenManifestsAndAnOpaqueWindowIcon)
{
    auto const context = make_application_context(empty_assets);
    auto const manifests = permission_manifests();
    EXPECT_EQ(manifests.size(), 15u);
    for (auto const* identifier :
        { "core", "core:app", "core:event", "core:image", "core:menu", "core:path", "core:resources", "core:tray",
            "core:webview", "core:window", "deep-link", "dialog", "fs", "process", "updater" })
        EXPECT_NE(std::ranges::find(manifests, std::string_view(identifier), &ManifestConstant::identifier),
            manifests.end())
            << identifier;

    auto const& icon = context.default_window_icon;
    EXPECT_EQ(icon.width, 32u);
    EXPECT_EQ(icon.height, 32u);
    ASSERT_EQ(icon.rgba.size(), 4096u);
    std::size_t green = 0;
    // The icon is 32 by 32 RGBA at four bytes a pixel, so it has 1024 pixels, with byte 3 alpha,
    // byte 1 green and byte 0 red. For example, a pixel with red 40 and green 200 counts as green,
    // while one with red 150 does not.
    for (std::size_t pixel = 0; pixel < 1024; ++pixel) {
        EXPECT_EQ(icon.rgba[pixel * 4 + 3], 255) << "pixel " << pixel << " is not opaque";
        if (icon.rgba[pixel * 4 + 1] > 120 && icon.rgba[pixel * 4] < 100)
            ++green;
    }
    // A line drawing: some pixels are green, most stay black.
    EXPECT_GT(green, 60u);
    EXPECT_LT(green, 600u);
    EXPECT_EQ(context.grant.key_count(), 101u);
}

}
