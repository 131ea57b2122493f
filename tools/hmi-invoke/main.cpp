// hmi-invoke NAME: runs one command through the dispatcher exactly as the
// shell does, with the JSON arguments read from standard input, and prints
// {"resolve":VALUE} or {"reject":"TEXT"} on one line. The dispatcher is wired
// as the shell's is: task and file commands run on a task runtime, deploys'
// exchanges on a transfer loop, and their answer is waited for. Exit status 0
// for either answer, 2 for a usage error.

#include "commands/command_runners.h"
#include "commands/dispatcher.h"
#include "json/reader.h"
#include "json/writer.h"

#include <cstdio>
#include <future>
#include <iostream>
#include <iterator>

namespace {

using namespace hmi;

std::string read_standard_input()
{
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

std::string answer_line(commands::Answer const& answer)
{
    std::string line
        = answer ? "{\"resolve\":" + json::write_compact(*answer) : "{\"reject\":" + json::quoted(answer.error());
    line += "}";
    return line;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: hmi-invoke NAME < arguments.json\n";
        return 2;
    }
    auto arguments = json::parse(read_standard_input());
    if (!arguments) {
        std::cerr << "hmi-invoke: the arguments are not JSON: " << arguments.error() << "\n";
        return 2;
    }

    std::promise<commands::Answer> settled;
    auto answer = settled.get_future();
    commands::CommandCall call {
        argv[1],
        std::move(*arguments),
        commands::Responder([&settled](commands::Answer value) { settled.set_value(std::move(value)); }),
    };

    // Declared after the promise, so that they stop before it goes: a call
    // they still hold is settled as they drop it. The tasks stop before the
    // loop, which may still be handed a transfer until they have.
    commands::HttpTransferLoop transfers;
    commands::TaskRuntime tasks;
    commands::Dispatcher dispatcher(commands::program_runners(tasks, transfers));
    std::string const name = call.name;
    if (dispatcher.dispatch(std::move(call)) == commands::Dispatched::Declined) {
        std::cout << answer_line(std::unexpected(commands::command_not_found_text(name))) << "\n";
        return 0;
    }
    std::cout << answer_line(answer.get()) << "\n";
    return 0;
}
