#pragma once

#include "shell/application.h"

#include <functional>
#include <memory>
#include <vector>

namespace hmi::shell {

using PluginFactory = std::function<std::unique_ptr<Plugin>()>;

// The shell's plug-ins in the order the hook installs them: dialog,
// file system, updater, process, deep link.
std::vector<PluginFactory> standard_plugins();

// Installs each plug-in in turn and stops at the first failure, returning
// its error; then registers the deep-link schemes with the system (where
// the platform cannot, it answers "unsupported platform" and set-up goes
// on) and forwards each opened URL to the pages as one "deep-link" event
// whose payload is the URL's whole text.
std::expected<void, std::string> run_setup_hook(Application& application, std::vector<PluginFactory> const& plugins);

std::string setup_failure_text(std::string_view error);

}
