/*
 * Helpers that cut named regions out of a rendered page and build small widget and screen records
 * for tests. Each region helper is between with a fixed marker pair, so a change to those markers
 * in the page shows in every test that uses them.
 */
#include "export/page_pieces.h"

namespace hmi::exporter::testing {

std::string between(std::string_view page, std::string_view begin, std::string_view end)
{
    std::size_t const start = page.find(begin);
    // A missing marker returns text naming it rather than an empty string, so a comparison with an
    // expected empty region still fails.
    if (start == std::string_view::npos)
        return "<no \"" + std::string(begin) + "\">";
    std::size_t const from = start + begin.size();
    std::size_t const stop = page.find(end, from);
    if (stop == std::string_view::npos)
        return "<no \"" + std::string(end) + "\">";
    return std::string(page.substr(from, stop - from));
}

std::string body_before_status_bar(std::string_view page)
{
    return between(page, "<body>\n", "\n<div class=\"status-bar\">");
}

std::string style_rules(std::string_view page)
{
    return between(page, "<style>\n", "\n</style>");
}

std::string widget_bindings(std::string_view page)
{
    return between(page, "var currentScreen = 0;\n\n", "\n\nvar varCount");
}

records::HmiWidget make_widget(std::string type, std::string id, std::string variable_name)
{
    records::HmiWidget widget;
    widget.id = std::move(id);
    widget.type = std::move(type);
    widget.x = 10;
    widget.y = 20;
    widget.width = 200;
    widget.height = 100;
    widget.label = "Label";
    widget.variableName = std::move(variable_name);
    return widget;
}

records::HmiScreen make_screen(std::string name, std::vector<records::HmiWidget> widgets)
{
    records::HmiScreen screen;
    screen.id = "screen-id";
    screen.name = std::move(name);
    screen.widgets = std::move(widgets);
    return screen;
}

}
