/*
 * The runners capture the task runtime and the transfer loop by reference, and take the runtime's
 * stop token as the file-work stop.
 */
#include "commands/command_runners.h"

namespace hmi::commands {

CommandRunners program_runners(TaskRuntime& tasks, HttpTransferLoop& transfers)
{
    return {
        .start_task = [&tasks](std::function<void()> task) { tasks.start(std::move(task)); },
        .start_transfer
        = [&transfers](std::unique_ptr<HttpTransfer> transfer) { transfers.start(std::move(transfer)); },
        .stop_file_work = tasks.stop_token(),
    };
}

}
