#pragma once

#include "json/value.h"

#include <jsc/jsc.h>

#include <expected>
#include <string>

namespace hmi::shell::gtk {

// The error text of an answer that cannot become a value of the page.
inline constexpr char const* answer_not_a_page_value_text
    = "the answer could not be passed to the page: it is not valid UTF-8";

// The answer as a new value of the page's context, which the caller owns,
// or the error text the page gets instead. A JavaScript value is made from
// JSON text, which must be UTF-8; a text of the answer that is not has no
// value, and the page must still hear back rather than the shell hand
// WebKit nothing.
std::expected<JSCValue*, std::string> page_value_of(JSCContext* context, json::Value const& answer);

}
