#pragma once

#include <string_view>

namespace hmi::exporter {

// The kiosk pieces are fixed texts.
std::string_view connection_lost_html();
std::string_view kiosk_js();
std::string_view fullscreen_button_html();

}
