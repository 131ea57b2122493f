#pragma once

#include <functional>

namespace hmi::commands {

// Runs a task off the main thread; the deploy and file commands use it. The
// shell passes its task runtime, hmi-invoke the asynchronous runtime. A
// runtime that is stopping drops the task unrun.
using TaskStarter = std::function<void(std::function<void()>)>;

}
