#pragma once

#include "commands/call.h"

#include <expected>
#include <string>
#include <string_view>

namespace hmi::commands {

// save_project_data {path, data}: writes data as the whole file; null.
Answer save_project_data(CommandCall const& call);
// load_project_data {path}: the file's whole text, which must be UTF-8.
Answer load_project_data(CommandCall const& call);

// The file operations under the commands, with the texts the page shows.
std::expected<void, std::string> write_file_replacing(std::string const& path, std::string_view data);
std::expected<std::string, std::string> read_text_file(std::string const& path);

}
