#pragma once

#include "records/records.h"

#include <string>
#include <vector>

namespace hmi::records {

// Compact JSON list of the rules, members always in the order id, source,
// variableName, severity, message. Never fails.
std::string write_alarm_rules(std::vector<AlarmRule> const& rules);

}
