// Golden files: the exact markup and scripts of the widgets and the page,
// where the text itself is the contract. Each case names its file in
// tests/export/expected; HMI_UPDATE_GOLDEN=1 rewrites them all.

#include "export/escape.h"
#include "export/golden.h"
#include "export/page_builder.h"
#include "export/page_pieces.h"
#include "export/widgets.h"
#include "json/reader.h"
#include "records/read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

namespace hmi::exporter {
namespace {

using records::ExportRequest;
using records::HmiWidget;
using testing::make_screen;
using testing::make_widget;

// Gives the non-finite limits of bound_gauge and unbound_slider.
double const infinity = std::numeric_limits<double>::infinity();

// A bound text widget whose every field tests a rule: the number texts of
// 120, 0.5, 1e21 and -0, a negative z-index, an eight-digit colour kept as
// written, a label and a name that need escaping.
HmiWidget bound_text()
{
    // The apostrophe in the variable name reappears in the case's ready-made attribute text as
    // tank&#39;1, as html_escape writes it.
    HmiWidget widget = make_widget("text", "t1", "tank'1");
    widget.x = 120.0;
    widget.y = 0.5;
    widget.width = 1e21;
    widget.height = -0.0;
    widget.label = "Flow <l/s> & \"rate\" 'A'";
    widget.color = "#AABBCCDD";
    widget.zIndex = -3;
    return widget;
}

HmiWidget unbound_text()
{
    HmiWidget widget = make_widget("text", "t2");
    widget.label = "Caption & more";
    // "red" is a named colour, which safe_color refuses.
    widget.color = "red";
    widget.fontSize = 22.5;
    return widget;
}

// Non-finite limits print as 0 and 100; a refused colour becomes the
// widget default; the id is made id-safe.
HmiWidget bound_gauge()
{
    // Under the safe_id rules tested in escape_test, the space and the two-byte character each
    // become one underscore, giving "g_1_".
    HmiWidget widget = make_widget("gauge", "g 1\xC3\xA9", "boiler.temp");
    widget.label = "Boiler <T>";
    widget.min = std::nan("");
    widget.max = infinity;
    // Two hex digits, fewer than the three safe_color needs.
    widget.color = "#12";
    widget.zIndex = 7;
    return widget;
}

HmiWidget unbound_gauge()
{
    // An empty id, for which safe_id gives "w"; its case passes " data-role=\"viewer\"" with the
    // leading space page_test expects when no data-bind comes first.
    HmiWidget widget = make_widget("gauge", "");
    widget.min = -20;
    widget.max = 120.5;
    return widget;
}

HmiWidget level_gauge()
{
    HmiWidget widget = make_widget("gauge", "g2", "level");
    // Equal limits make an empty range, rendered as binding-gauge-empty-range.js.
    widget.min = 50;
    widget.max = 50;
    widget.color = "#3b82f6";
    return widget;
}

HmiWidget bound_chart()
{
    HmiWidget widget = make_widget("chart", "c-1", "flow");
    widget.color = "#abc";
    return widget;
}

HmiWidget bound_button()
{
    HmiWidget widget = make_widget("button", "b1", "it's");
    widget.label = "Start 'pump'";
    // Lower-case "bool", while the behaviour page uses "BOOL", so both spellings reach a golden
    // file.
    widget.dataType = "bool";
    widget.fontSize = 12.5;
    return widget;
}

HmiWidget unbound_button()
{
    HmiWidget widget = make_widget("button", "b2");
    widget.zIndex = 2;
    return widget;
}

HmiWidget bound_slider()
{
    // The double quote and "</b>" are escaped differently in the attribute and in the binding
    // script, and both have golden files.
    HmiWidget widget = make_widget("slider", "s1", "speed\"set</b>");
    widget.dataType = "Float";
    widget.min = -2.5;
    // number_text prints this positionally as 0.0000001.
    widget.max = 1e-7;
    widget.color = "#f59e0b";
    return widget;
}

HmiWidget unbound_slider()
{
    HmiWidget widget = make_widget("slider", "s2");
    // Non-finite limits and an upper-case type name on an unbound slider.
    widget.min = -infinity;
    widget.max = std::nan("");
    widget.dataType = "LREAL";
    return widget;
}

HmiWidget bound_indicator()
{
    HmiWidget widget = make_widget("indicator", "i1", "motor.on");
    widget.color = "#ef4444";
    // Zero set explicitly, beside the negative and positive z-indexes of other fixtures.
    widget.zIndex = 0;
    return widget;
}

// Two screens that show the page-level rules: markup in a screen name, an
// empty name, a refused first background, types outside the table, two
// text widgets bound to one variable, unbound widgets, a kept background.
ExportRequest two_screens()
{
    ExportRequest request;
    request.plcIp = "127.0.0.1:8765";
    // "Gauge" and "label" fall outside the case-sensitive dispatch table; the two text widgets and
    // the second screen's gauge all bind "shared".
    request.screens.push_back(make_screen("Main <1> & co",
        { make_widget("Gauge", "skipped-1", "ignored"), make_widget("text", "a", "shared"),
            make_widget("text", "b", "shared"), make_widget("label", "skipped-2", "ignored"),
            make_widget("button", "c", "pump"), unbound_text() }));
    // Refused, so the first screen keeps the default background while the second keeps its
    // eight-digit colour.
    request.screens.front().backgroundColor = "red";
    request.screens.push_back(make_screen("", { make_widget("gauge", "d", "shared"), unbound_gauge() }));
    request.screens.back().backgroundColor = "#ABCDEF12";
    return request;
}

ExportRequest minimal_page()
{
    ExportRequest request;
    request.plcIp = "127.0.0.1:8765";
    request.screens.push_back(make_screen("Main", { make_widget("text", "t", "counter") }));
    return request;
}

ExportRequest page_with_every_feature()
{
    // Adds every feature to two_screens: one alarm rule on the shared variable, a SCADA address,
    // access settings, two languages with "de" as default, and kiosk mode.
    ExportRequest request = two_screens();
    request.alarms.push_back(
        { .id = "a1", .source = "plc", .variableName = "shared", .severity = "critical", .message = "Too hot" });
    request.scadaUrl = "http://127.0.0.1:9100";
    request.accessConfig = records::AccessConfig { .operatorPinHash = std::string(64, 'a'),
        .supervisorPinHash = "",
        .salt = std::string(32, '0'),
        .autoLogoutMinutes = 5 };
    request.translations
        = records::TranslationSet { { "en", { { "Label", "Label" } } }, { "de", { { "Label", "Beschriftung" } } } };
    request.defaultLanguage = "de";
    request.kioskMode = true;
    // front() is the "Gauge" widget the page skips and [4] is button c, so one role lands on a
    // skipped widget and one on a rendered one.
    request.screens.front().widgets.front().requiredRole = "supervisor";
    request.screens.front().widgets[4].requiredRole = "operator";
    return request;
}

// Gives the widget a 100 by 60 box at x, y; the behaviour page steps x by 110, so boxes at 10 and
// 120 leave a 10-pixel gap.
HmiWidget placed(HmiWidget widget, double x, double y)
{
    widget.x = x;
    widget.y = y;
    widget.width = 100;
    widget.height = 60;
    return widget;
}

// The page the browser test drives: every widget type, bound and unbound,
// with names that need escaping on their way into scripts and selectors.
ExportRequest widget_behaviour_page()
{
    // Copies of the fixtures with other variables; t1 and t2 share "temp" and c1 and c2 share
    // "flow", so one variable feeds two widgets.
    HmiWidget flat_gauge = level_gauge();
    flat_gauge.variableName = "flat";
    HmiWidget red_indicator = bound_indicator();
    HmiWidget short_indicator = make_widget("indicator", "i2", "lamp3");
    short_indicator.color = "#abc";
    HmiWidget bound_switch = make_widget("button", "b1", "it's");
    bound_switch.dataType = "BOOL";
    HmiWidget speed = make_widget("slider", "s1", "sp\"eed\\");
    speed.dataType = "real";
    speed.max = 10;
    HmiWidget range_gauge = make_widget("gauge", "g1", "level");
    range_gauge.color = "#3b82f6";
    ExportRequest request;
    request.plcIp = "127.0.0.1:9";
    request.screens.push_back(make_screen("Main",
        {
            placed(make_widget("text", "t1", "temp"), 10, 100),
            placed(make_widget("text", "t2", "temp"), 120, 100),
            placed(make_widget("text", "t3", "say \"hi\" \\ it's"), 230, 100),
            placed(range_gauge, 10, 200),
            placed(flat_gauge, 120, 200),
            placed(make_widget("chart", "c1", "flow"), 10, 300),
            placed(make_widget("chart", "c2", "flow"), 120, 300),
            placed(red_indicator, 10, 400),
            placed(short_indicator, 120, 400),
            placed(bound_switch, 10, 10),
            placed(make_widget("button", "b2"), 120, 10),
            placed(speed, 10, 500),
            placed(make_widget("slider", "s2"), 120, 500),
        }));
    return request;
}

// Pairs a file name under tests/export/expected with a render that runs only when a test calls it.
struct GoldenCase {
    std::string file;
    std::function<std::string()> render;
};

// Requests written as the designer sends them, read by the record readers:
// input/NAME.json gives expected/NAME.html, the page body before the status
// bar.
std::vector<GoldenCase> json_input_cases()
{
    std::vector<GoldenCase> cases;
    std::filesystem::path const directory = std::filesystem::path(HMI_SOURCE_DIR) / "tests" / "export" / "input";
    // Iteration order does not matter: each case is checked on its own, and
    // EveryExpectedFileBelongsToACase gathers names into a set.
    for (auto const& entry : std::filesystem::directory_iterator(directory)) {
        std::filesystem::path const path = entry.path();
        // The name is the input's stem plus .html, so input/NAME.json maps to expected/NAME.html;
        // path is captured by value because entry changes each iteration.
        cases.push_back({ path.stem().string() + ".html", [path] {
            std::ifstream file(path, std::ios::binary);
            std::string const text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
            auto const value = json::parse(text);
            // Parse and read failures become the rendered text, so the golden comparison fails and
            // shows the error in its difference.
            if (!value)
                return "unreadable JSON: " + value.error();
            auto const request = records::read_export_request(*value);
            if (!request)
                return "rejected request: " + request.error();
            // Only the body before the status bar is kept, so these files change only with the
            // screens, widgets and feature slots of that region.
            return testing::body_before_status_bar(build_export_html(*request));
        } });
    }
    return cases;
}

std::vector<GoldenCase> golden_cases()
{
    // JSON-driven cases come first, then the hand-built ones.
    std::vector<GoldenCase> cases = json_input_cases();
    // Widget renders get their data attributes ready-made, in the form page_test expects in the
    // page, so each file holds one widget's markup; the binding scripts get an already js_escape'd
    // variable name and a widget index.
    cases.insert(cases.end(),
        {
            { "widget-text-bound.html",
                [] { return render_text_html(bound_text(), "data-bind=\"tank&#39;1\" data-role=\"operator\""); } },
            { "widget-text-unbound.html", [] { return render_text_html(unbound_text(), ""); } },
            { "widget-gauge-bound.html", [] { return render_gauge_html(bound_gauge(), "data-bind=\"boiler.temp\""); } },
            { "widget-gauge-unbound.html", [] { return render_gauge_html(unbound_gauge(), " data-role=\"viewer\""); } },
            { "widget-chart-bound.html", [] { return render_chart_html(bound_chart(), "data-bind=\"flow\""); } },
            { "widget-button-bound.html",
                [] { return render_button_html(bound_button(), "data-bind=\"it&#39;s\" data-role=\"supervisor\""); } },
            { "widget-button-unbound.html", [] { return render_button_html(unbound_button(), ""); } },
            { "widget-slider-bound.html",
                [] { return render_slider_html(bound_slider(), "data-bind=\"speed&quot;set&lt;/b&gt;\""); } },
            { "widget-slider-unbound.html", [] { return render_slider_html(unbound_slider(), ""); } },
            { "widget-indicator-bound.html",
                [] { return render_indicator_html(bound_indicator(), "data-bind=\"motor.on\""); } },
            { "binding-text.js", [] { return render_text_binding_js(js_escape("it's </script>"), 7); } },
            { "binding-slider.js", [] { return render_slider_binding_js(js_escape(bound_slider().variableName), 3); } },
            { "binding-gauge-nonfinite-range.js", [] { return render_gauge_js(bound_gauge(), 0); } },
            { "binding-gauge-empty-range.js", [] { return render_gauge_js(level_gauge(), 12); } },
            { "binding-chart.js", [] { return render_chart_js(bound_chart(), 1); } },
            { "binding-indicator.js", [] { return render_indicator_js(bound_indicator(), 2); } },
            { "body-two-screens.html",
                [] { return testing::body_before_status_bar(build_export_html(two_screens())); } },
            { "bindings-two-screens.js", [] { return testing::widget_bindings(build_export_html(two_screens())); } },
            { "page-minimal.html", [] { return build_export_html(minimal_page()); } },
            { "page-every-feature.html", [] { return build_export_html(page_with_every_feature()); } },
            { "page-widget-behaviour.html", [] { return build_export_html(widget_behaviour_page()); } },
        });
    return cases;
}

// EXPECT_TRUE keeps going after a failure, so one run reports every mismatched file; with
// HMI_UPDATE_GOLDEN=1 each render rewrites its file instead.
TEST(GoldenTest, RendersMatchTheirExpectedFiles)
{
    for (auto const& golden : golden_cases())
        EXPECT_TRUE(testing::matches_golden(golden.file, golden.render()));
}

// Catches files that no case writes or reads any more; a case whose file is missing already fails
// in the test above.
TEST(GoldenTest, EveryExpectedFileBelongsToACase)
{
    std::set<std::string> files;
    for (auto const& golden : golden_cases())
        files.insert(golden.file);
    for (auto const& name : testing::golden_file_names())
        EXPECT_TRUE(files.contains(name)) << name << " is left over from a removed case";
}

}
}
