/*
 * Strips the kernel's trailing " (deleted)" mark from a /proc link target and returns any other
 * text unchanged.
 */
#include "shell/process_link.h"

namespace hmi::shell {

std::string path_from_process_link(std::string_view link)
{
    constexpr std::string_view replaced_marker = " (deleted)";
    if (link.ends_with(replaced_marker))
        link.remove_suffix(replaced_marker.size());
    return std::string(link);
}

}
