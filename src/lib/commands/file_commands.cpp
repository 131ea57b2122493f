/*
 * Two page commands: each reads its text arguments, stopping at the first that is missing or
 * wrong, hands them to the whole-file save or load, and passes any failure text back as the
 * answer's error.
 */
#include "commands/file_commands.h"

#include "commands/arguments.h"
#include "commands/file_load.h"
#include "commands/file_save.h"

namespace hmi::commands {

Answer save_project_data(CommandCall const& call)
{
    auto path = read_text_argument(call, "path");
    if (!path)
        return std::unexpected(std::move(path.error()));
    auto data = read_text_argument(call, "data");
    if (!data)
        return std::unexpected(std::move(data.error()));
    if (auto saved = save_whole_file(*path, *data); !saved)
        return std::unexpected(std::move(saved.error()));
    return json::Value(json::Null {});
}

Answer load_project_data(CommandCall const& call)
{
    auto path = read_text_argument(call, "path");
    if (!path)
        return std::unexpected(std::move(path.error()));
    auto content = load_text_file(*path);
    if (!content)
        return std::unexpected(std::move(content.error()));
    // The loaded text, already checked as UTF-8, goes back as a JSON string.
    return json::Value(std::move(*content));
}

}
