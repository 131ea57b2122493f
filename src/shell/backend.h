#pragma once

#include "commands/dispatcher.h"
#include "shell/application.h"
#include "shell/context.h"

#include <expected>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace hmi::shell {

// What the program sets on the shell before running it: the handler of the
// page's calls (the command dispatcher, given the shell's task runtime and
// the stop it requests when the window has closed) and the set-up hook.
struct ShellBuilder {
    using MakeDispatcher = std::function<std::unique_ptr<commands::Dispatcher>(commands::TaskStarter, std::stop_token)>;
    using SetupHook = std::function<std::expected<void, std::string>(Application&)>;

    MakeDispatcher make_dispatcher;
    SetupHook setup;
};

// Runs the platform's event loop on the calling (main) thread until the
// only window closes. A failing set-up hook ends the process with
// setup_failure_text on standard error.
std::expected<void, std::string> run_shell(ShellBuilder builder, ApplicationContext const& context);

}
