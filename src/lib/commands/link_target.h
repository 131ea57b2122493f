#pragma once

#include <expected>
#include <string>

namespace hmi::commands {

// The path a chain of symbolic links ends at (the path itself when it is no
// link), so that a save replaces the file a link points to and not the
// link. The target need not exist. Fails with the error number.
std::expected<std::string, int> follow_symbolic_links(std::string path);

// The folder part and the last name of a path, "." for a bare name.
std::string directory_of(std::string const& path);
std::string name_of(std::string const& path);

}
