#pragma once

#include "records/records.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace hmi::exporter {

// Markup of one widget: (record, data attributes text) to text ending with
// the outer element's closing tag, no newline after it.
std::string render_text_html(records::HmiWidget const& widget, std::string_view data_attributes);
std::string render_gauge_html(records::HmiWidget const& widget, std::string_view data_attributes);
std::string render_chart_html(records::HmiWidget const& widget, std::string_view data_attributes);
std::string render_button_html(records::HmiWidget const& widget, std::string_view data_attributes);
std::string render_slider_html(records::HmiWidget const& widget, std::string_view data_attributes);
std::string render_indicator_html(records::HmiWidget const& widget, std::string_view data_attributes);

// Binding scripts of bound widgets, ending with the callback's "}(...));".
// widget_position is the widget's place among the page's bound widgets (those
// with data-bind, in page order, from 0): the script finds its own widget
// there, since other widgets may share its variable and even its element ids.
std::string render_gauge_js(records::HmiWidget const& widget, std::size_t widget_position);
std::string render_chart_js(records::HmiWidget const& widget, std::size_t widget_position);
std::string render_indicator_js(records::HmiWidget const& widget, std::size_t widget_position);
// The text and slider binding scripts, filled with the js_escape'd name.
std::string render_text_binding_js(std::string_view script_name, std::size_t widget_position);
std::string render_slider_binding_js(std::string_view script_name, std::size_t widget_position);

}
