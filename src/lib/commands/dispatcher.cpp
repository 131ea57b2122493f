/*
 * Finds a call's command in the table and routes it by where it runs. Main-thread bodies are
 * settled in place. Task bodies go to the task starter along with a copy of the transfer starter.
 * File tasks have their path read and are queued on PathTurns, which shares start_task with direct
 * tasks.
 */
#include "commands/dispatcher.h"

#include "commands/arguments.h"

#include <algorithm>
#include <cassert>

namespace hmi::commands {

namespace {

constexpr std::string_view file_task_path_key = "path";

}

// start_task is copied here because the initializer for m_file_turns then moves it. Members
// initialize in declaration order, which puts this copy first.
Dispatcher::Dispatcher(CommandRunners runners)
    : m_start_task(runners.start_task)
    , m_start_transfer(std::move(runners.start_transfer))
    , m_file_turns(std::move(runners.start_task), std::move(runners.stop_file_work))
{
}

Dispatched Dispatcher::dispatch(CommandCall call)
{
    auto const table = command_table();
    // A linear search in which the first entry whose name is equal wins.
    auto const command = std::ranges::find(table, std::string_view(call.name), &Command::name);
    if (command == table.end())
        return Dispatched::Declined;

    if (command->runs_on == Command::RunsOn::MainThread) {
        assert(command->synchronous_body && "a main-thread command needs a synchronous body");
        Answer answer = command->synchronous_body(call);
        call.responder.settle(std::move(answer));
        return Dispatched::Taken;
    }
    if (command->runs_on == Command::RunsOn::Task) {
        assert(command->task_body && "a task command needs a task body");
        assert(m_start_transfer && "a task command needs the runners' start_transfer");
        // The task keeps its own copy of the starter: the dispatcher may be
        // gone by the time a worker takes it.
        m_start_task([body = command->task_body, call = std::move(call), start_transfer = m_start_transfer]() mutable {
            body(std::move(call), start_transfer);
        });
        return Dispatched::Taken;
    }
    assert(command->synchronous_body && "a file task needs a synchronous body");
    // A bad path is answered here: the call touches no file, so it takes no
    // turn.
    auto path = read_text_argument(call, file_task_path_key);
    if (!path) {
        call.responder.reject(std::move(path.error()));
        return Dispatched::Taken;
    }
    m_file_turns.run_in_turn(*path, command->synchronous_body, std::move(call));
    return Dispatched::Taken;
}

std::string command_not_found_text(std::string_view name)
{
    return "Command " + std::string(name) + " not found";
}

}
