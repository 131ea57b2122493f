/*
 * Turns the build-time constants of config_data into the shell's runtime settings. Views and lists
 * are copied into owned strings and vectors, windows into WindowConfig rows, and the plug-in
 * settings into a JSON object that plugin_settings_for searches by plug-in name.
 */
#include "shell/config.h"

#include "shell/config_data.h"

namespace hmi::shell {

namespace {

template<typename Range>
std::vector<std::string> texts_of(Range const& range)
{
    // Builds the vector from the range's iterators, so each string-like element is turned into its
    // own std::string.
    return { range.begin(), range.end() };
}

}

ShellConfig make_shell_config()
{
    ShellConfig config;
    config.product_name = config_data::product_name;
    config.version = config_data::version;
    config.identifier = config_data::identifier;
    for (auto const& window : config_data::windows)
        config.windows.push_back({ std::string(window.label), std::string(window.url), std::string(window.title),
            window.width, window.height });
    config.content_security_policy = config_data::content_security_policy;
    config.development_url = config_data::development_url;
    config.frontend_dist = config_data::frontend_dist;
    config.bundle_icons = texts_of(config_data::bundle_icons);
    config.plugin_settings = config_data::plugin_settings().as_object();
    return config;
}

PackageInfo make_package_info()
{
    return {
        std::string(config_data::package_name),
        { config_data::package_version_major, config_data::package_version_minor, config_data::package_version_patch },
        texts_of(config_data::package_authors),
        std::string(config_data::package_description),
        std::string(config_data::package_executable),
    };
}

std::span<BundleProperty const> bundle_properties()
{
    return config_data::bundle_properties;
}

std::span<ManifestConstant const> permission_manifests()
{
    return config_data::manifests;
}

json::Value plugin_settings_for(ShellConfig const& config, std::string_view plugin)
{
    auto const* settings = json::find_member(config.plugin_settings, plugin);
    // A plug-in with no entry gets a null value rather than an error, and a found entry is
    // returned by value.
    return settings ? *settings : json::Value();
}

}
