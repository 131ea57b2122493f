/*
 * Writes the answer as compact JSON and has the page's context parse it. A null result yields the
 * fixed UTF-8 error text instead.
 */
#include "shell/gtk/page_value.h"

#include "json/writer.h"

namespace hmi::shell::gtk {

std::expected<JSCValue*, std::string> page_value_of(JSCContext* context, json::Value const& answer)
{
    std::string const text = json::write_compact(answer);
    JSCValue* value = jsc_value_new_from_json(context, text.c_str());
    if (!value)
        return std::unexpected(answer_not_a_page_value_text);
    return value;
}

}
