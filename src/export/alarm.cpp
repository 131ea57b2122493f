#include "export/alarm.h"

namespace hmi::exporter {

std::string_view alarm_banner_html() { return {}; }

std::string render_alarm_banner_js(std::vector<records::AlarmRule> const&, std::string_view) { return {}; }

}
