/*
 * Gives the default widget colour, as a new string on each call.
 */
#include "records/records.h"

namespace hmi::records {

std::string default_color()
{
    return "#22c55e";
}

}
