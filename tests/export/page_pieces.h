#pragma once

#include "records/records.h"

#include <string>
#include <string_view>

namespace hmi::exporter::testing {

// The text between the first `begin` and the next `end` after it, without
// either; a marker that is missing gives a text that names it, so a
// comparison fails with a readable message.
std::string between(std::string_view page, std::string_view begin, std::string_view end);

// Regions of a runtime page that do not depend on the feature blocks'
// own texts when their flags are off.
std::string body_before_status_bar(std::string_view page);
std::string style_rules(std::string_view page);
std::string widget_bindings(std::string_view page);

// A widget of the given type with the record's defaults and a small size.
records::HmiWidget make_widget(std::string type, std::string id, std::string variable_name = {});
records::HmiScreen make_screen(std::string name, std::vector<records::HmiWidget> widgets = {});

}
