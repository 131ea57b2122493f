/*
 * Defines versions of the widget renderers that ignore their arguments and return an empty string.
 * The five script renderers here take only the widget or the name, without a widget position.
 */
#include "export/widgets.h"

namespace hmi::exporter {

std::string render_text_html(records::HmiWidget const&, std::string_view) { return {}; }
std::string render_gauge_html(records::HmiWidget const&, std::string_view) { return {}; }
std::string render_chart_html(records::HmiWidget const&, std::string_view) { return {}; }
std::string render_button_html(records::HmiWidget const&, std::string_view) { return {}; }
std::string render_slider_html(records::HmiWidget const&, std::string_view) { return {}; }
std::string render_indicator_html(records::HmiWidget const&, std::string_view) { return {}; }
// These take no position argument, so they are separate overloads beside the two-argument script
// renderers.
std::string render_gauge_js(records::HmiWidget const&) { return {}; }
std::string render_chart_js(records::HmiWidget const&) { return {}; }
std::string render_indicator_js(records::HmiWidget const&) { return {}; }
std::string render_text_binding_js(std::string_view) { return {}; }
std::string render_slider_binding_js(std::string_view) { return {}; }

}
