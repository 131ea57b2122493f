#include "export/runtime_script.h"

#include "export/template.h"
#include "export/templates.h"

namespace hmi::exporter {

std::string render_runtime_script(std::string_view escaped_plc_host)
{
    return fill_template(templates::runtime_js, { { "PLC_HOST", escaped_plc_host } });
}

}
