/*
 * Renders a text widget's markup and its binding script. An unbound widget shows its fixed label
 * as its value, while a bound one shows "--" until its binding script writes the first value.
 */
#include "export/widgets.h"

#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/number_text.h"
#include "export/template.h"
#include "export/templates.h"
#include "export/widget_parts.h"

namespace hmi::exporter {

std::string render_text_html(records::HmiWidget const& widget, std::string_view data_attributes)
{
    // Kept in a named string because value may be a view into it, and that view must stay valid
    // through the fill_template call.
    std::string const label = html_escape(widget.label);
    // An unbound text widget is a fixed caption; a bound one waits for its
    // first value.
    std::string_view const value = widget.variableName.empty() ? std::string_view(label) : "--";
    // The escaped label fills LABEL and, for an unbound widget, VALUE as well.
    return fill_template(embedded_piece(templates::widget_text_html),
        {
            { "GEOMETRY", geometry_text(widget) },
            { "Z_INDEX", z_index_text(widget) },
            { "DATA_ATTRIBUTES", data_attributes },
            { "FONT_SIZE", number_text(widget.fontSize) },
            { "COLOR", widget_color(widget) },
            { "LABEL", label },
            { "VALUE", value },
        });
}

// The name arrives already js_escape'd and is inserted unchanged.
std::string render_text_binding_js(std::string_view script_name, std::size_t widget_position)
{
    return fill_template(embedded_piece(templates::binding_text_js),
        {
            { "NAME", script_name },
            { "POSITION", integer_text(static_cast<std::int64_t>(widget_position)) },
        });
}

}
