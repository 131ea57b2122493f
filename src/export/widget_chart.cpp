/*
 * Renders a chart widget's markup and its binding script from two embedded templates. The script
 * gets the js_escape'd variable name, the safe_id form of the id and the widget's position among
 * bound widgets.
 */
#include "export/widgets.h"

#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/number_text.h"
#include "export/template.h"
#include "export/templates.h"
#include "export/widget_parts.h"

namespace hmi::exporter {

std::string render_chart_html(records::HmiWidget const& widget, std::string_view data_attributes)
{
    // The label is HTML-escaped because it goes into markup. The colour is the checked widget
    // colour or the shared fallback.
    return fill_template(embedded_piece(templates::widget_chart_html),
        {
            { "GEOMETRY", geometry_text(widget) },
            { "Z_INDEX", z_index_text(widget) },
            { "DATA_ATTRIBUTES", data_attributes },
            { "LABEL", html_escape(widget.label) },
            { "ID", safe_id(widget.id) },
            { "COLOR", widget_color(widget) },
        });
}

std::string render_chart_js(records::HmiWidget const& widget, std::size_t widget_position)
{
    return fill_template(embedded_piece(templates::binding_chart_js),
        {
            { "NAME", js_escape(widget.variableName) },
            { "ID", safe_id(widget.id) },
            { "POSITION", integer_text(static_cast<std::int64_t>(widget_position)) },
        });
}

}
