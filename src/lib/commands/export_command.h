#pragma once

#include "commands/call.h"

namespace hmi::commands {

// export_hmi {request}: the runtime page text.
Answer export_hmi(CommandCall const& call);

}
