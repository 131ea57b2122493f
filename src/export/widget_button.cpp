/*
 * Renders a button widget's markup from its embedded template. The template gets the shared
 * geometry, colour and label texts, plus the click handler's arguments: the attribute-form
 * variable name, the value to write and the wire type code.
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

// Each click writes the opposite of the last state the page knows for the
// variable. An unbound button passes an empty name, which handleButton
// ignores.
std::string toggle_expression(records::HmiWidget const& widget, std::string_view attribute_name)
{
    // An unbound button has no state to flip, so it always passes a constant 1.
    if (widget.variableName.empty())
        return "1";
    // The name is already in attribute form and is spliced in unchanged. A bound button whose last
    // known state is truthy writes 0, and otherwise it writes 1.
    return "(buttonStates['" + std::string(attribute_name) + "'] ? 0 : 1)";
}

}

std::string render_button_html(records::HmiWidget const& widget, std::string_view data_attributes)
{
    // Computed once because both NAME and the toggle expression use it.
    std::string const name = attribute_script_name(widget);
    return fill_template(embedded_piece(templates::widget_button_html),
        {
            { "GEOMETRY", geometry_text(widget) },
            { "Z_INDEX", z_index_text(widget) },
            { "DATA_ATTRIBUTES", data_attributes },
            { "ID", safe_id(widget.id) },
            { "NAME", name },
            { "TOGGLE", toggle_expression(widget, name) },
            { "TYPE_CODE", integer_text(var_type_code(widget.dataType)) },
            { "COLOR", widget_color(widget) },
            { "FONT_SIZE", number_text(widget.fontSize) },
            { "LABEL", html_escape(widget.label) },
        });
}

}
