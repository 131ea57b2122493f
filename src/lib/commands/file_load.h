#pragma once

#include <expected>
#include <string>

namespace hmi::commands {

inline constexpr char not_a_regular_file_text[] = "path is not a regular file";

// The whole content of the regular file at `path` (after following symbolic
// links), which must be UTF-8, with the texts the page shows on failure. It
// always answers: a pipe, a device or a socket is refused before anything is
// read, as it may never end or never send, and a file too large for memory
// fails instead of ending the process.
std::expected<std::string, std::string> load_text_file(std::string const& path);

}
