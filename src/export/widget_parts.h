#pragma once

#include "records/records.h"

#include <string>
#include <string_view>

namespace hmi::exporter {

// The derived texts that several widget renderers share.

// "left:…px;top:…px;width:…px;height:…px;"
std::string geometry_text(records::HmiWidget const& widget);
// "z-index:N;" when the widget has a z-index, else empty.
std::string z_index_text(records::HmiWidget const& widget);
std::string_view widget_color(records::HmiWidget const& widget);
// A gauge's or slider's range limits; non-finite limits become 0 and 100.
std::string range_min_text(records::HmiWidget const& widget);
std::string range_max_text(records::HmiWidget const& widget);
// The variable name inside a script string that itself sits in an HTML
// attribute value: html_escape of the js_escape form.
std::string attribute_script_name(records::HmiWidget const& widget);

}
