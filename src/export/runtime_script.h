#pragma once

#include <string>
#include <string_view>

namespace hmi::exporter {

// The runtime script (screens, PLC bridge connection, frames, writes) with
// the PLC host, already passed through js_escape, in its WebSocket address.
// The text ends with its last statement, the call that opens the
// connection, without a line feed after it.
std::string render_runtime_script(std::string_view escaped_plc_host);

}
