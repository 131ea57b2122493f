#pragma once

#include "commands/call.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace hmi::commands {

// Runs a task off the main thread; the deploy commands use it. The shell
// passes its asynchronous runtime, started on first use.
using TaskStarter = std::function<void(std::function<void()>)>;

// One entry per command. A synchronous command answers with the body's
// result inside the call; a task command is handed its call on a worker and
// settles the responder itself when its work ends.
struct Command {
    enum class RunsOn { MainThread, Task };
    using SynchronousBody = Answer (*)(CommandCall const&);
    using TaskBody = void (*)(CommandCall);

    std::string_view name;
    RunsOn runs_on;
    SynchronousBody synchronous_body = nullptr;
    TaskBody task_body = nullptr;
};

// The program's own commands, in the order they were added.
std::span<Command const> command_table();

enum class Dispatched { Taken, Declined };

class Dispatcher {
public:
    explicit Dispatcher(TaskStarter start_task);

    // Takes the call when its name is one of the table's, compared byte for
    // byte. A declined call is left unanswered for the shell to reject with
    // command_not_found_text.
    Dispatched dispatch(CommandCall call);

private:
    TaskStarter m_start_task;
};

std::string command_not_found_text(std::string_view name);

}
