#pragma once

#include <string>
#include <string_view>

namespace hmi::exporter {

// Markup text and double-quoted attribute values: & < > " '
std::string html_escape(std::string_view text);
// Text inside a script string literal in single or double quotes.
std::string js_escape(std::string_view text);
// JSON text placed inside the script element: < > U+2028 U+2029 as \uXXXX.
std::string json_for_script(std::string_view json);
// Element-id-safe form of a widget id: ASCII letters, digits and "-" stay,
// every other character becomes "_"; the empty id gives "w".
std::string safe_id(std::string_view id);
// The colour when it is "#" and 3 to 8 hex digits, else the fallback.
std::string_view safe_color(std::string_view color, std::string_view fallback);

}
