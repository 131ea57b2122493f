#include "records/write.h"

namespace hmi::records {

std::string write_alarm_rules(std::vector<AlarmRule> const&)
{
    return "[]";
}

}
