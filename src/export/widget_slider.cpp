/*
 * Renders a slider's markup and its binding script. The markup carries an input handler only when
 * the slider is bound, and that handler is built from its own template with the attribute-form
 * name and the wire type code.
 */
#include "export/widgets.h"

#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/number_text.h"
#include "export/template.h"
#include "export/templates.h"
#include "export/var_type.h"
#include "export/widget_parts.h"

namespace hmi::exporter {

namespace {

// Only a bound slider writes back; an unbound one moves without sending.
std::string input_handler(records::HmiWidget const& widget)
{
    if (widget.variableName.empty())
        return {};
    // The name takes attribute_script_name's form because the handler is placed inside an HTML
    // attribute.
    return fill_template(embedded_piece(templates::widget_slider_oninput_html),
        {
            { "NAME", attribute_script_name(widget) },
            { "TYPE_CODE", integer_text(var_type_code(widget.dataType)) },
        });
}

}

std::string render_slider_html(records::HmiWidget const& widget, std::string_view data_attributes)
{
    // The range limits come from the shared fallbacks, so an infinite limit shows up in the markup
    // as 0 or 100.
    std::string const min = range_min_text(widget);
    return fill_template(embedded_piece(templates::widget_slider_html),
        {
            { "GEOMETRY", geometry_text(widget) },
            { "Z_INDEX", z_index_text(widget) },
            { "DATA_ATTRIBUTES", data_attributes },
            { "LABEL", html_escape(widget.label) },
            { "MIN", min },
            { "MAX", range_max_text(widget) },
            { "COLOR", widget_color(widget) },
            { "ONINPUT", input_handler(widget) },
            { "FONT_SIZE", number_text(widget.fontSize) },
        });
}

// The caller passes the name already js_escape'd, and it is inserted unchanged along with the
// widget's position among bound widgets.
std::string render_slider_binding_js(std::string_view script_name, std::size_t widget_position)
{
    return fill_template(embedded_piece(templates::binding_slider_js),
        {
            { "NAME", script_name },
            { "POSITION", integer_text(static_cast<std::int64_t>(widget_position)) },
        });
}

}
