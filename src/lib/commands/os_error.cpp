/*
 * Formats an error number as the system's message with the number appended, and wraps that text as
 * a failure.
 */
#include "commands/os_error.h"

#include <system_error>

namespace hmi::commands {

std::string os_error_text(int error_number)
{
    return std::system_category().message(error_number) + " (os error " + std::to_string(error_number) + ")";
}

std::unexpected<std::string> os_failure(int error_number)
{
    return std::unexpected(os_error_text(error_number));
}

}
