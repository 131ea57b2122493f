#pragma once

#include "records/records.h"

#include <string>
#include <string_view>

namespace hmi::exporter {

// The PIN keypad and the role indicator are fixed markup.
std::string_view pin_modal_html();
std::string_view role_indicator_html();
std::string render_auth_js(records::AccessConfig const& access);

}
