/*
 * Renders an indicator lamp's markup and its binding script, each from an embedded template filled
 * with the widget's shared derived texts.
 */
#include "export/widgets.h"

#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/number_text.h"
#include "export/template.h"
#include "export/templates.h"
#include "export/widget_parts.h"

namespace hmi::exporter {

// The label is HTML-escaped for the markup, while the script below gets js_escape'd texts instead.
std::string render_indicator_html(records::HmiWidget const& widget, std::string_view data_attributes)
{
    return fill_template(embedded_piece(templates::widget_indicator_html),
        {
            { "GEOMETRY", geometry_text(widget) },
            { "Z_INDEX", z_index_text(widget) },
            { "DATA_ATTRIBUTES", data_attributes },
            { "ID", safe_id(widget.id) },
            { "COLOR", widget_color(widget) },
            { "FONT_SIZE", number_text(widget.fontSize) },
            { "LABEL", html_escape(widget.label) },
        });
}

// The colour passes through widget_color first, so the script only gets a checked colour or the
// fallback. It then passes through js_escape because it sits in a script string.
std::string render_indicator_js(records::HmiWidget const& widget, std::size_t widget_position)
{
    // The lamp glows in its own colour at about half opacity: the "80" the
    // script appends is an alpha byte for a six-digit colour.
    return fill_template(embedded_piece(templates::binding_indicator_js),
        {
            { "NAME", js_escape(widget.variableName) },
            { "ID", safe_id(widget.id) },
            { "POSITION", integer_text(static_cast<std::int64_t>(widget_position)) },
            { "COLOR", js_escape(widget_color(widget)) },
        });
}

}
