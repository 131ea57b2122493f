#pragma once

#include <expected>
#include <string>

namespace hmi::commands {

// The system's description of an error number followed by " (os error N)",
// the text the page shows for a failed file operation.
std::string os_error_text(int error_number);
std::unexpected<std::string> os_failure(int error_number);

}
