#pragma once

#include "records/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace hmi::exporter {

// The alarm banner's fixed markup.
std::string_view alarm_banner_html();
// The alarm script; scada_url is the empty text when the request has none.
std::string render_alarm_banner_js(std::vector<records::AlarmRule> const& alarms, std::string_view scada_url);

}
