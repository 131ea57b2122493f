/*
 * Lists the commands with a name, a RunsOn value and a function; the deploy entries put nullptr
 * third and give their function fourth.
 */
#include "commands/deploy.h"
#include "commands/dispatcher.h"
#include "commands/export_command.h"
#include "commands/file_commands.h"

#include <array>

namespace hmi::commands {

std::span<Command const> command_table()
{
    using enum Command::RunsOn;
    // Being static, the array outlives every call, so the returned span stays valid.
    static constexpr std::array table {
        Command { "export_hmi", MainThread, export_hmi },
        Command { "save_project_data", FileTask, save_project_data },
        Command { "load_project_data", FileTask, load_project_data },
        Command { "deploy_to_rpi5", Task, nullptr, deploy_to_rpi5 },
        Command { "deploy_to_esp32", Task, nullptr, deploy_to_esp32 },
    };
    return table;
}

}
