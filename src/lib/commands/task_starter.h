#pragma once

#include <functional>

namespace hmi::commands {

// Runs a task off the dispatching thread; the task and file commands' bodies
// go to one. Whoever runs the program passes its task runtime's start (see
// command_runners.h). A runtime that is stopping drops the task unrun.
using TaskStarter = std::function<void(std::function<void()>)>;

}
