#pragma once

#include "commands/call.h"

namespace hmi::commands {

// save_project_data {path, data}: writes data as the whole file; null.
Answer save_project_data(CommandCall const& call);
// load_project_data {path}: the file's whole text, which must be UTF-8.
Answer load_project_data(CommandCall const& call);

}
