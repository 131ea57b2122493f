#pragma once

#include "commands/http_transfer_loop.h"
#include "commands/task_runtime.h"
#include "commands/task_starter.h"

#include <stop_token>

namespace hmi::commands {

// Where the dispatcher's work goes, handed in by whoever runs the program:
// task and file-task bodies to start_task, the deploys' HTTP exchanges to
// start_transfer. Requesting stop_file_work ends the file work as PathTurns
// tells.
struct CommandRunners {
    TaskStarter start_task;
    TransferStarter start_transfer = {};
    std::stop_token stop_file_work = {};
};

// The runners as the program wires them: the bodies on `tasks`, whose stop
// also ends the file work, and the exchanges on `transfers`. The shell and
// hmi-invoke both hand these to their dispatcher, so that hmi-invoke runs a
// call as the shell does. Both must outlive every call they run.
CommandRunners program_runners(TaskRuntime& tasks, HttpTransferLoop& transfers);

}
