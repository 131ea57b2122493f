#include "shell/setup_hook.h"

#include "shell/plugins/deep_link_plugin.h"
#include "shell/plugins/dialog_plugin.h"
#include "shell/plugins/fs_plugin.h"
#include "shell/plugins/process_plugin.h"
#include "shell/plugins/updater_plugin.h"

namespace hmi::shell {

std::vector<PluginFactory> standard_plugins()
{
    return {
        [] { return std::make_unique<DialogPlugin>(); },
        [] { return std::make_unique<FsPlugin>(); },
        [] { return std::make_unique<UpdaterPlugin>(); },
        [] { return std::make_unique<ProcessPlugin>(); },
        [] { return std::make_unique<DeepLinkPlugin>(); },
    };
}

std::expected<void, std::string> run_setup_hook(Application& application, std::vector<PluginFactory> const& plugins)
{
    // Steps 1 to 5: install the plug-ins in order, stopping at the first failure.
    for (auto const& make_plugin : plugins) {
        if (auto installed = application.install_plugin(make_plugin()); !installed)
            return installed;
    }

    auto* deep_link = dynamic_cast<DeepLinkPlugin*>(application.plugin("deep-link"));
    if (!deep_link)
        return {};

    // Step 6: register the schemes where the platform can.
    if (auto registered = deep_link->register_schemes(); !registered && registered.error() != unsupported_platform_text)
        return registered;

    // Step 7: one event per opened URL, in the order given. A URL opened
    // before the page listens, such as the one that starts the program,
    // waits for the page's listener.
    deep_link->on_open_url([&application](std::vector<std::string> const& urls) {
        for (auto const& url : urls)
            application.emit_or_hold("deep-link", json::Value(url));
    });
    return {};
}

std::string setup_failure_text(std::string_view error)
{
    return "Failed to setup app: error encountered during setup hook: " + std::string(error);
}

}
