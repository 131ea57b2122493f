#pragma once

#include "commands/dispatcher.h"
#include "shell/application.h"
#include "shell/context.h"

#include <expected>
#include <functional>
#include <memory>
#include <string>

namespace hmi::shell {

// What the program sets on the shell before running it: the handler of the
// page's calls (the command dispatcher, given the runners of the shell's own
// task runtime and transfer loop, which the shell stops when the window has
// closed) and the set-up hook.
struct ShellBuilder {
    using MakeDispatcher = std::function<std::unique_ptr<commands::Dispatcher>(commands::CommandRunners)>;
    using SetupHook = std::function<std::expected<void, std::string>(Application&)>;

    MakeDispatcher make_dispatcher;
    SetupHook setup;
};

// Runs the platform's event loop on the calling (main) thread until the
// only window closes. A failing set-up hook ends the process with
// setup_failure_text on standard error.
std::expected<void, std::string> run_shell(ShellBuilder builder, ApplicationContext const& context);

}
