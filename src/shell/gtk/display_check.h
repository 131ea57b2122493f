#pragma once

#include <expected>
#include <string>

namespace hmi::shell::gtk {

// Initialises GTK and opens the default display, or says why it cannot.
// Called before the event loop starts: left to the loop's own start, GTK
// ends the process itself with status 1 and a text of its own.
std::expected<void, std::string> open_default_display();

}
