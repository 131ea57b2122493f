#pragma once

#include <string_view>

namespace hmi::commands {

// The system takes a path up to its first NUL, so a path holding one would
// name another file than the page meant: it is refused before any open.
inline constexpr std::string_view nul_in_file_name_text = "file name contained an unexpected NUL byte";

inline bool contains_nul(std::string_view path)
{
    return path.find('\0') != std::string_view::npos;
}

}
