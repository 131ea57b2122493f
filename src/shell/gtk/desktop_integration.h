#pragma once

#include <expected>
#include <string>
#include <vector>

namespace hmi::shell::gtk {

// Makes the desktop open URLs of the schemes with this executable: a
// desktop entry in the user's applications folder declaring the schemes'
// x-scheme-handler types, set as their default handler.
std::expected<void, std::string> register_url_schemes(std::string const& identifier, std::string const& product_name,
    std::vector<std::string> const& schemes);

// Replaces the process image with a fresh start of the running executable.
std::expected<void, std::string> restart_executable();

// The arguments the process was started with, where the desktop passes the
// URLs it opens with the program.
std::vector<std::string> process_arguments();

}
