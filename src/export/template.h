#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace hmi::exporter {

struct TemplateParameter {
    std::string_view name;
    std::string_view value;
};

// Replaces each "{{NAME}}" of the template by its value, in one pass, so a
// value that itself holds braces is never read as a placeholder. A
// placeholder without a parameter is a programmer error.
std::string fill_template(std::string_view text, std::initializer_list<TemplateParameter> parameters);

}
