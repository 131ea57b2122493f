#pragma once

#include "commands/call.h"
#include "commands/command_runners.h"
#include "commands/path_turns.h"

#include <span>
#include <string>
#include <string_view>

namespace hmi::commands {

// One entry per command. A synchronous command answers with the body's
// result inside the call; a task command is handed its call and the transfer
// starter on a worker and settles the responder itself when its work ends. A
// file task names its file in its first argument, the text `path`, which is
// read at once: it runs on a worker in that file's turn (see PathTurns), and
// the call is answered with its body's result. File commands leave the main
// thread so that a file that takes long or never takes its bytes (a pipe
// whose reader does not read) never holds up the window.
struct Command {
    enum class RunsOn { MainThread, Task, FileTask };
    using SynchronousBody = Answer (*)(CommandCall const&);
    using TaskBody = void (*)(CommandCall, TransferStarter const&);

    std::string_view name;
    RunsOn runs_on;
    // The body of a main-thread command and of a file task.
    SynchronousBody synchronous_body = nullptr;
    TaskBody task_body = nullptr;
};

// The program's own commands, in the order they were added.
std::span<Command const> command_table();

enum class Dispatched { Taken, Declined };

class Dispatcher {
public:
    // The work goes where the runners say. A dispatcher that is never given a
    // task command may leave start_transfer unset.
    explicit Dispatcher(CommandRunners runners);

    // Takes the call when its name is one of the table's, compared byte for
    // byte. A declined call is left unanswered for the shell to reject with
    // command_not_found_text. Called on one thread (the shell's main
    // thread): the file tasks on each file run in the order of these calls.
    Dispatched dispatch(CommandCall call);

private:
    TaskStarter m_start_task;
    TransferStarter m_start_transfer;
    PathTurns m_file_turns;
};

std::string command_not_found_text(std::string_view name);

}
