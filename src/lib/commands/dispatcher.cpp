#include "commands/dispatcher.h"

#include <algorithm>
#include <cassert>

namespace hmi::commands {

Dispatcher::Dispatcher(TaskStarter start_task)
    : m_start_task(std::move(start_task))
{
}

Dispatched Dispatcher::dispatch(CommandCall call)
{
    auto const table = command_table();
    auto const command = std::ranges::find(table, std::string_view(call.name), &Command::name);
    if (command == table.end())
        return Dispatched::Declined;

    if (command->runs_on == Command::RunsOn::MainThread) {
        assert(command->synchronous_body && "a main-thread command needs a synchronous body");
        Answer answer = command->synchronous_body(call);
        call.responder.settle(std::move(answer));
        return Dispatched::Taken;
    }
    assert(command->task_body && "a task command needs a task body");
    m_start_task([body = command->task_body, call = std::move(call)]() mutable { body(std::move(call)); });
    return Dispatched::Taken;
}

std::string command_not_found_text(std::string_view name)
{
    return "Command " + std::string(name) + " not found";
}

}
