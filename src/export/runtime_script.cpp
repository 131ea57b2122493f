#include "export/runtime_script.h"

#include "export/template.h"
#include "export/templates.h"

namespace hmi::exporter {

namespace {

// The template file ends with a line feed like any source file; the page
// places its own line breaks around the script.
std::string_view without_final_line_feed(std::string_view text)
{
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    return text;
}

}

std::string render_runtime_script(std::string_view escaped_plc_host)
{
    return fill_template(without_final_line_feed(templates::runtime_js), { { "PLC_HOST", escaped_plc_host } });
}

}
