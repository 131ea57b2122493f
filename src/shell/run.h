#pragma once

#include "shell/context.h"

#include <functional>

namespace hmi::shell {

// Builds the application context on its own thread, then runs the shell
// with the command dispatcher and the set-up hook. Does not return: the
// process ends with the shell, or with status 101 when start-up fails.
[[noreturn]] void run();

// As run(), with the built context handed to change before the shell gets
// it. Only the end-to-end test's build of the program calls this, to point
// the updater at an update server of the test's own.
using ContextChange = std::function<void(ApplicationContext&)>;
[[noreturn]] void run(ContextChange const& change);

}
