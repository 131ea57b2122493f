#include "export/widgets.h"

#include "export/embedded_piece.h"
#include "export/escape.h"
#include "export/number_text.h"
#include "export/template.h"
#include "export/templates.h"
#include "export/widget_parts.h"

namespace hmi::exporter {

namespace {

// A half circle of radius 80 around (100, 110), from its left end over the
// top to its right end, in the 200 x 120 view box.
constexpr double arc_radius = 80;
constexpr double arc_center_x = 100;
constexpr double arc_baseline_y = 110;
// The 64-bit value nearest to 80 pi: the half circle's length, by which the
// fill arc is offset to show nothing at all.
constexpr double arc_length = 251.32741228718345;

std::string arc_text()
{
    std::string const radius = number_text(arc_radius);
    std::string const baseline = number_text(arc_baseline_y);
    return "M " + number_text(arc_center_x - arc_radius) + " " + baseline + " A " + radius + " " + radius + " 0 0 1 "
        + number_text(arc_center_x + arc_radius) + " " + baseline;
}

}

std::string render_gauge_html(records::HmiWidget const& widget, std::string_view data_attributes)
{
    return fill_template(embedded_piece(templates::widget_gauge_html),
        {
            { "GEOMETRY", geometry_text(widget) },
            { "Z_INDEX", z_index_text(widget) },
            { "DATA_ATTRIBUTES", data_attributes },
            { "ARC", arc_text() },
            { "ARC_LENGTH", number_text(arc_length) },
            { "ID", safe_id(widget.id) },
            { "COLOR", widget_color(widget) },
            { "LABEL", html_escape(widget.label) },
            { "MIN", range_min_text(widget) },
            { "MAX", range_max_text(widget) },
        });
}

std::string render_gauge_js(records::HmiWidget const& widget, std::size_t widget_position)
{
    return fill_template(embedded_piece(templates::binding_gauge_js),
        {
            { "NAME", js_escape(widget.variableName) },
            { "ID", safe_id(widget.id) },
            { "POSITION", integer_text(static_cast<std::int64_t>(widget_position)) },
            { "MIN", range_min_text(widget) },
            { "MAX", range_max_text(widget) },
            { "ARC_LENGTH", number_text(arc_length) },
        });
}

}
