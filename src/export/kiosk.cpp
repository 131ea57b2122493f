#include "export/kiosk.h"

#include "export/templates.h"

namespace hmi::exporter {

std::string_view connection_lost_html() { return templates::connection_lost_html; }

std::string_view kiosk_js() { return templates::kiosk_js; }

std::string_view fullscreen_button_html() { return templates::fullscreen_button_html; }

}
