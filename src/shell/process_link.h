#pragma once

#include <string>
#include <string_view>

namespace hmi::shell {

// The path a /proc link such as /proc/self/exe names. Once an update has
// been renamed over the running program the kernel marks the link's target
// " (deleted)"; the path itself then holds the new program, which is what a
// restart or a later install wants.
std::string path_from_process_link(std::string_view link);

}
