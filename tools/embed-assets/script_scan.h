#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hmi::embed_assets {

// The contents of an HTML page's inline script elements, those without a
// src attribute, in document order.
std::vector<std::string> inline_scripts_of(std::string_view html);

// The src values of the page's script elements, such as
// "/assets/index-….js".
std::vector<std::string> script_sources_of(std::string_view html);

}
