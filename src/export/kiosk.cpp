#include "export/kiosk.h"

namespace hmi::exporter {

std::string_view connection_lost_html() { return {}; }
std::string_view kiosk_js() { return {}; }
std::string_view fullscreen_button_html() { return {}; }

}
