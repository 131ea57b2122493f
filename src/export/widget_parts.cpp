/*
 * Derives the texts that the widget renderers share from one widget record. A missing z-index
 * gives no text, a colour that safe_color does not accept becomes the fixed fallback, and a
 * non-finite range limit becomes 0 or 100.
 */
#include "export/widget_parts.h"

#include "export/escape.h"
#include "export/number_text.h"

#include <cmath>

namespace hmi::exporter {

namespace {

constexpr std::string_view widget_color_fallback = "#22c55e";
constexpr double default_range_min = 0;
constexpr double default_range_max = 100;

}

std::string geometry_text(records::HmiWidget const& widget)
{
    std::string text;
    // Room is reserved for a typical result so the appends rarely reallocate. The four values
    // always come in the order left, top, width, height, each followed by px.
    text.reserve(64);
    text += "left:";
    text += number_text(widget.x);
    text += "px;top:";
    text += number_text(widget.y);
    text += "px;width:";
    text += number_text(widget.width);
    text += "px;height:";
    text += number_text(widget.height);
    text += "px;";
    return text;
}

std::string z_index_text(records::HmiWidget const& widget)
{
    if (!widget.zIndex)
        return {};
    return "z-index:" + integer_text(*widget.zIndex) + ";";
}

std::string_view widget_color(records::HmiWidget const& widget)
{
    return safe_color(widget.color, widget_color_fallback);
}

std::string range_min_text(records::HmiWidget const& widget)
{
    // A NaN or infinite minimum becomes 0. A finite one is kept as it is, even when it is above
    // the maximum.
    return number_text(std::isfinite(widget.min) ? widget.min : default_range_min);
}

std::string range_max_text(records::HmiWidget const& widget)
{
    return number_text(std::isfinite(widget.max) ? widget.max : default_range_max);
}

std::string attribute_script_name(records::HmiWidget const& widget)
{
    // The order matters: js_escape first for the script string, then html_escape because that
    // string sits in an attribute value.
    return html_escape(js_escape(widget.variableName));
}

}
