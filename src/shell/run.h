#pragma once

namespace hmi::shell {

// Builds the application context on its own thread, then runs the shell
// with the command dispatcher and the set-up hook. Does not return: the
// process ends with the shell, or with status 101 when start-up fails.
[[noreturn]] void run();

}
