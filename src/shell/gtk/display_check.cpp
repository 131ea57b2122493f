/*
 * Turns GTK's failure to open a display into an error text, naming the display from the
 * environment when one is set.
 */
#include "shell/gtk/display_check.h"

#include <gtk/gtk.h>

namespace hmi::shell::gtk {

namespace {

// The display GTK tried, named as the desktop names it to the program.
std::string display_name()
{
    // WAYLAND_DISPLAY is checked first, and an empty value counts as unset.
    for (char const* variable : { "WAYLAND_DISPLAY", "DISPLAY" }) {
        char const* name = g_getenv(variable);
        if (name && *name)
            return name;
    }
    return {};
}

}

std::expected<void, std::string> open_default_display()
{
    if (gtk_init_check(nullptr, nullptr))
        return {};
    std::string const name = display_name();
    if (name.empty())
        return std::unexpected("cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY names one");
    return std::unexpected("cannot open display " + name);
}

}
